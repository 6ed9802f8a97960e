// front/front_state.hpp: what the front end keeps for one run: the fields of the line being
// read, the conditionals, the includes, the macros and the text of sources read only once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directives/directives_state.hpp"
#include "front/macro_table.hpp"
#include "front/macro_text.hpp"
#include "platform/file_identity.hpp"

// The fields of the current line. Only line_reader.cpp changes them.
struct LineFields {
  std::string_view label;           // label field, a view into the line; empty when none
  char op_text[LINE_SIZE] = {};     // op field, lower-cased, NUL-terminated
  std::string_view op;              // the op field in op_text; empty when none
  std::string_view op_written;      // the op field as written, a view into the line: a macro's name
  char operand[OPERAND_SIZE] = {};  // operand field and its NUL
  // The operand field as written, to the end of the line, a view into the line: a macro call's
  // arguments in the as09 syntax, which keep their blanks.
  std::string_view operand_written;
  std::size_t line_length = 0;  // length of the text read into the line, up to its LF
};

// One open if/ifdef/ifndef. Lines are assembled while the innermost frame's taking is true.
struct CondFrame {
  bool taking = false;     // the lines of the current branch are assembled
  bool outer = false;      // the lines around the if are assembled
  bool condition = false;  // the if's condition held
  bool in_else = false;    // its else has been met
  int32_t line = 0;        // line of the if, for the report of a missing endif
};
// The conditionals' state. Only conditionals.cpp changes it.
struct Conditionals {
  std::vector<CondFrame> stack;   // innermost last
  std::size_t base = 0;           // frames below this belong to the including files
  std::vector<uint8_t> outcomes;  // pass 1's outcome of each if/ifdef/ifndef, in order
  std::size_t next = 0;           // next outcome pass 2 takes
};

// The includes' state. Only include_file.cpp changes it.
struct Includes {
  std::string pending;  // path of the include line just assembled, read next
  int32_t count = 0;    // include occurrences read this pass; numbers follow the patch files
  int32_t depth = 0;    // included files open now
  // The files being read now, the patch file first, the innermost include last.
  std::vector<std::optional<FileIdentity>> being_read;
};

// A macro call noted on its line, expanded once the line is listed.
struct PendingCall {
  const Macro* macro = nullptr;
  std::vector<std::string> values;
};
// An expansion being read.
struct Expansion {
  const Macro* macro = nullptr;
  MacroArguments call;
  bool ending = false;  // exitm, or a limit: no more of its lines are read
};
// The definition being read: its macro, whether it will be kept, and the macro lines met
// inside it whose endm has not come yet.
struct MacroDefinition {
  Macro macro;
  bool keep = true;
  int32_t inner_open = 0;
};
// The macros of the pass and the expansions. Only macro_table.cpp and macro_expansion.cpp
// change them.
struct MacroState {
  std::map<std::string, Macro, std::less<>> table;  // this pass's macros by name
  std::optional<MacroDefinition> defining;
  std::optional<PendingCall> pending;
  std::vector<Expansion> open;  // innermost last
  int32_t calls = 0;            // expansions this pass
  int32_t lines = 0;            // lines expanded this pass
  bool limit_reported = false;  // the call or line limit was reported this pass
};

// The run as the front end sees it.
struct FrontRun : DirectivesRun {
  LineFields fields;
  Conditionals conditionals;
  Includes includes;
  MacroState macros;
  // By file number: the text of a pipe, FIFO or device, which gives it only once.
  std::map<int32_t, std::string> source_copies;
};
