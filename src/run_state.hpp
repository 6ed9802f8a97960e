// run_state.hpp: the state of one run that every part may read: the options, the command line,
// the pass, where reading stands, the output files and the messages. A run object holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "options.hpp"
#include "staged_file.hpp"
#include "statement.hpp"

// ---------------------------------------------------------------- the command line
// A name defined by -d NAME[=VALUE] before the first line, as an equ would.
struct CommandLineDefine {
  std::string name;
  int32_t value = 1;
  std::string written;  // the NAME[=VALUE] text, for messages
};
// What the command line named. Set by the driver before the first pass.
struct CommandLine {
  std::string program_name;                // argv[0] after its last '/', '\\' or ':'
  std::string rom_path;                    // the ROM file as named on the command line
  std::vector<std::string> files;          // [0] the ROM path, [1..count] the patch files
  int32_t patch_file_count = 0;            // 0 until the ROM is checked
  std::vector<CommandLineDefine> defines;  // -d, in command-line order
  std::vector<std::string> include_dirs;   // -I, searched in order after the includer's folder
};

// ---------------------------------------------------------------- where reading stands
constexpr int LINE_TEXT_MAX = 255;            // characters read as one line
constexpr int LINE_SIZE = LINE_TEXT_MAX + 3;  // text, LF, NUL, NUL
constexpr int OPERAND_SIZE = 256;             // operand field and its NUL
// The line being read and its place. Changed by the front end; the reports name the place.
struct ReadingPosition {
  int32_t file_number = 0;  // 0 before a pass, 1..count the patch files, count+1 after them;
                            // included files count on from count+1 each pass
  int32_t line_number = 0;  // within the file being read
  const char* included_name = nullptr;  // the included file being read, else nullptr
  char line[LINE_SIZE] = {};            // the current line, ending in exactly one LF
  ExpandedFrom expanded_from;           // set by the macro expander and the source stacking
  Syntax syntax = Syntax::classic;      // the syntax of the line being read (line_rules())
};

// ---------------------------------------------------------------- the output files
// Named and opened by the driver; the writers in symbols/ and output/ write into them.
struct OutputFiles {
  std::string srecord_name, raw_name, listing_name, symbol_name, xref_name, map_name;
  std::string ips_name, bps_name;  // the image path with .ips or .bps for .vec
  std::string image_path;          // the image path as opened between the passes
  FILE* srecords = nullptr;        // S-records
  FILE* raw_bytes = nullptr;       // raw bytes
  FILE* symbols = nullptr;         // symbol file
  FILE* xref = nullptr;            // cross-reference file
  FILE* image = nullptr;           // the patched image
  FILE* map = nullptr;             // change map
  FILE* ips = nullptr;             // .ips patch file
  FILE* bps = nullptr;             // .bps patch file
  FILE* listing = nullptr;         // the listing, once open
};

// ---------------------------------------------------------------- messages
// Where a run's messages go. The default writes to standard error in large blocks; tests and
// fuzz targets give their own (write may then be nullptr: the messages are dropped).
struct MessageSink {
  void (*write)(void* context, const char* text, std::size_t length) = nullptr;
  void* context = nullptr;
};
constexpr std::size_t STDERR_BUFFER_SIZE = std::size_t{64} << 10;
// The counts and the buffer of diagnostics.cpp.
struct DiagnosticsState {
  bool statement_forward = false;  // the statement names a symbol pass 1 had not yet seen
  int32_t errors = 0;              // errors reported in this run, and warnings in strict mode
  int32_t strict_warnings = 0;     // the warnings among them
  bool buffered = false;           // on from the options of a run to its end
  std::size_t length = 0;          // bytes waiting in buffer
  bool has_sink = false;           // sink replaces standard error
  MessageSink sink;
  char buffer[STDERR_BUFFER_SIZE];
};

// ---------------------------------------------------------------- the run
// What every part of one run shares. Each layer above adds its own parts' state on top of this
// (output, symbols, m6809, directives, front, then the driver's Run), so that a part reaches
// its own state and that of the parts below it, never one above.
struct RunState {
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  virtual ~RunState() = default;

  Options options;
  CommandLine command;
  int32_t pass = 1;  // 1 or 2
  ReadingPosition position;
  Statement statement;  // the statement being assembled: the reader makes a new one for each line
  OutputFiles files;
  StagedFiles staged;  // the outputs written to temporaries until the run keeps or drops them
  DiagnosticsState diagnostics;
  std::string folder;                       // the run's folder; empty: the current directory
  std::vector<std::string> included_paths;  // include and incbin inputs: no output may name one
  bool confine_paths = false;               // paths a source names stay in the folder (fuzzing)
  int work_file_descriptor = -1;            // the open work file, -1 when none is open
};

// The path at which a path named on the command line or in a source is opened: relative to
// run's folder (an absolute path as it is).
std::string path_in_run(const RunState& run, const std::string& path);

// The name of the source being read, as report prefixes and page headers show it: an included
// file by the path it was opened at, a patch file as typed on the command line; else nullptr.
const char* source_name(const RunState& run);
