// run_state.hpp: what belongs to the whole run rather than to one part: the files the command
// line named, where reading stands, and the output files opened between the passes. Every part
// reads them; each variable says which part changes it. reset_state() puts them back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------- the command line
// Changed by the driver only, before the first pass (Pass also between the passes).
inline std::string ProgName;           // argv[0] after its last '/', '\\' or ':'
inline std::string Rom_path;           // the ROM file as named on the command line
inline std::vector<std::string> Argv;  // [0] the ROM path, [1..N_files] the patch files
inline int32_t N_files = 0;            // number of patch files; 0 until the ROM is checked
inline int32_t Pass = 1;               // 1 or 2
// A name defined by -d NAME[=VALUE] before the first line, as an equ would.
struct CommandLineDefine {
  std::string name;
  int32_t value = 1;
  std::string written;  // the NAME[=VALUE] text, for messages
};
inline std::vector<CommandLineDefine> Defines;  // in command-line order

// ---------------------------------------------------------------- where reading stands
// Changed by the front end only; the reports (diagnostics, listing) name the position.
constexpr int LINE_TEXT_MAX = 255;            // characters read as one line
constexpr int LINE_SIZE = LINE_TEXT_MAX + 3;  // text, LF, NUL, NUL
constexpr int OPERAND_SIZE = 256;             // operand field and its NUL
inline int32_t Cfn = 0;                       // file being read: 0 before a pass, N_files+1 after;
                                              // included files count on from N_files+1 each pass
inline int32_t Line_num = 0;                  // line number within the current file
inline const char* Source_name = nullptr;     // name of an included file being read; else Argv[Cfn]
inline char Line[LINE_SIZE];                  // the current line, ending in exactly one LF
// Where a line that a macro expansion produced comes from. Line_num and Source_name keep
// naming the call's line in the file being read; this names the line of the body.
struct ExpandedFrom {
  const char* macro = nullptr;  // the innermost macro being expanded; nullptr: a written line
  const char* file = nullptr;   // the file that holds its definition
  int32_t line = 0;             // the body line's number in that file
  int32_t expansion = 0;        // the expansion's number in this pass, from 1
};
inline ExpandedFrom Expanded_from;  // changed by the macro expander and the source stacking

// ---------------------------------------------------------------- the output files
// Named and opened by the driver only; the writers in symbols/ and output/ write into them.
inline std::string Obj_name, Bin_name, Lst_name, Sym_name, Crf_name, Map_name;
inline std::string Ips_name, Bps_name;  // the image path with .ips or .bps for .vec
inline std::string Image_path;          // the image path as opened between the passes
inline FILE* Objfil = nullptr;          // S-records
inline FILE* Binfil = nullptr;          // raw bytes
inline FILE* Symfil = nullptr;          // symbol file
inline FILE* Crffil = nullptr;          // cross-reference file
inline FILE* Patchedfil = nullptr;      // the patched image
inline FILE* Mapfil = nullptr;          // change map
inline FILE* Ipsfil = nullptr;          // .ips patch file
inline FILE* Bpsfil = nullptr;          // .bps patch file

// The name of the source being read, as report prefixes and page headers show it: an included
// file by the path it was opened at, a patch file as typed on the command line; else nullptr.
const char* source_name();

// Puts every variable above back to its process-start value, and the options too. Streams are
// only forgotten, not closed: whoever opened them closes them.
void reset_state();
