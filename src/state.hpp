// state.hpp: the assembler's process-wide state, grouped by the subsystem that owns it.
// Every variable starts at its process-start value; reset_state() puts them all back, so
// tests can run the assembler many times in one process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------- run driver
inline std::string ProgName;               // argv[0] after its last '/', '\\' or ':'
inline std::string Rom_path;               // the ROM file as named on the command line
inline std::vector<std::string> Argv;      // [0] the ROM path, [1..N_files] the patch files
inline int32_t N_files = 0;                // number of patch files; 0 until the ROM is checked
inline int32_t Cfn = 0;                    // file being read: 0 before a pass, N_files+1 after;
                                           // included files count on from N_files+1 each pass
inline int32_t Line_num = 0;               // line number within the current file
inline int32_t Pass = 1;                   // 1 or 2
inline FILE* Fd = nullptr;                 // the ROM stream while it is loaded
inline const char* Source_name = nullptr;  // name of an included file being read; else Argv[Cfn]

// Output names derived from the ROM path.
inline std::string Obj_name, Bin_name, Lst_name, Sym_name, Crf_name, Map_name;

// ---------------------------------------------------------------- output files
inline FILE* Objfil = nullptr;          // S-records
inline FILE* Binfil = nullptr;          // raw bytes
inline FILE* Symfil = nullptr;          // symbol file
inline FILE* Crffil = nullptr;          // cross-reference file
inline FILE* Patchedfil = nullptr;      // the patched image
inline FILE* Mapfil = nullptr;          // change map
inline FILE* Ipsfil = nullptr;          // .ips patch file
inline FILE* Bpsfil = nullptr;          // .bps patch file
inline std::string Ips_name, Bps_name;  // the image path with .ips or .bps for .vec
inline std::string Image_path;          // the image path as opened between the passes
inline bool Confine_paths = false;      // fuzzing: paths named in a source stay plain names

// ---------------------------------------------------------------- line reader
constexpr int LINE_TEXT_MAX = 255;            // characters read as one line
constexpr int LINE_SIZE = LINE_TEXT_MAX + 3;  // text, LF, NUL, NUL
constexpr int OPERAND_SIZE = 256;
inline char Line[LINE_SIZE];  // the current line, ending in exactly one LF

// ---------------------------------------------------------------- include and conditionals
inline std::vector<std::string> Included_paths;  // paths pass 1 included: inputs no output may name

// ---------------------------------------------------------------- statement

// ---------------------------------------------------------------- directives

// The name of the source being read, as report prefixes and page headers show it: an included
// file by the path it was opened at, a patch file as typed on the command line; else nullptr.
const char* source_name();

// Puts every variable above back to its process-start value. Streams are only forgotten,
// not closed: whoever opened them closes them.
void reset_state();
