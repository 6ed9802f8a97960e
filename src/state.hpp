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
inline std::string ProgName;           // argv[0] after its last '/', '\\' or ':'
inline std::string Rom_path;           // the ROM file as named on the command line
inline std::vector<std::string> Argv;  // [0] the ROM path, [1..N_files] the patch files
inline int32_t N_files = 0;            // number of patch files; 0 until the ROM is checked
inline int32_t Cfn = 0;                // file being read: 0 before a pass, N_files+1 after;
                                       // included files count on from N_files+1 each pass
inline int32_t Line_num = 0;           // line number within the current file
inline int32_t Pass = 1;               // 1 or 2
inline FILE* Fd = nullptr;             // the ROM stream while it is loaded
inline std::map<int32_t, std::string> Source_copies;  // by file number: text of a pipe read once
inline const char* Source_name = nullptr;  // name of an included file being read; else Argv[Cfn]

// Output names derived from the ROM path.
inline std::string Obj_name, Bin_name, Lst_name, Sym_name, Crf_name, Map_name;

// ---------------------------------------------------------------- output files
inline FILE* Objfil = nullptr;          // S-records
inline FILE* Binfil = nullptr;          // raw bytes
inline FILE* Lstfil = nullptr;          // listing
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
inline char Line[LINE_SIZE];        // the current line, ending in exactly one LF
inline std::string_view Label;      // label field, a view into Line; empty when none
inline char Op_text[LINE_SIZE];     // op field, lower-cased, NUL-terminated
inline std::string_view Op;         // the op field in Op_text; empty when none
inline char Operand[OPERAND_SIZE];  // operand field and its NUL

// ---------------------------------------------------------------- include and conditionals
// One open if/ifdef/ifndef. Lines are assembled while the innermost frame's taking is true.
struct CondFrame {
  bool taking = false;     // the lines of the current branch are assembled
  bool outer = false;      // the lines around the if are assembled
  bool condition = false;  // the if's condition held
  bool in_else = false;    // its else has been met
  int32_t line = 0;        // line of the if, for the report of a missing endif
};
inline std::vector<CondFrame> Cond_stack;  // innermost last
inline std::size_t Cond_base = 0;          // frames below this belong to the including files
inline std::vector<uint8_t>
    Cond_outcomes;                   // pass 1's outcome of each if/ifdef/ifndef read, in order
inline std::size_t Cond_next = 0;    // next outcome pass 2 takes
inline std::string Include_pending;  // path of the include line just assembled, read next
inline int32_t Include_count = 0;    // include occurrences read this pass; numbers follow N_files
inline int32_t Include_depth = 0;    // included files open now
inline std::vector<std::string> Included_paths;  // paths pass 1 included: inputs no output may name

// ---------------------------------------------------------------- statement

// ---------------------------------------------------------------- directives

// The name of the source being read, as report prefixes and page headers show it: an included
// file by the path it was opened at, a patch file as typed on the command line; else nullptr.
const char* source_name();

// Puts every variable above back to its process-start value. Streams are only forgotten,
// not closed: whoever opened them closes them.
void reset_state();
