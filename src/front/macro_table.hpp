// front/macro_table.hpp: the macros defined so far in this pass, and the definition being read.
// Between a macro line and its endm every line is kept as text, unassembled, for the calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source_syntax.hpp"

struct FrontRun;  // front_state.hpp, which holds the macros of a run

// One line of a macro's body: its text and its line in the file of the definition.
struct MacroBodyLine {
  std::string text;
  int32_t line = 0;
};

// A defined macro. Its lines are read in the syntax of the definition, whatever the caller's.
struct Macro {
  std::string name;                 // as written: calls must match its letter case
  std::vector<std::string> params;  // the parameter names, in order
  std::vector<MacroBodyLine> body;  // the lines between the macro line and endm
  std::string file;                 // the file of the definition, as messages name it
  int32_t line = 0;                 // the line of its macro line
  Syntax syntax = Syntax::classic;  // the syntax its lines are read in
};

// Forgets every macro and any definition being read: each pass defines them again as it
// meets them, so a call before its macro's definition is an error in both passes.
void start_pass_macros(FrontRun& run);

// The macro line: starts the definition of name with the parameter names at at (a list of
// names, moved over). A definition that is wrong (no name, a name taken by an instruction, a
// directive or an earlier macro, a parameter named like a register or twice) is reported and
// its lines up to endm are still taken, then dropped.
void begin_macro_definition(FrontRun& run, std::string_view name, const char*& at);
// True while the lines read belong to a definition.
bool defining_macro(FrontRun& run);
// Takes the line just read into the definition; text_length characters of the line are its text,
// statement tells whether its fields were split (else it is a comment or blank). An endm
// statement ends the definition. A macro line inside is an error and its lines up to
// its own endm are left out.
void take_definition_line(FrontRun& run, std::size_t text_length, bool statement);
// At the end of a file: a definition still open there is reported and dropped.
void end_file_definitions(FrontRun& run);

// Returns the macro named name (letter case counts), or nullptr.
const Macro* find_macro(FrontRun& run, std::string_view name);
// The names of the macros defined so far in this pass, in the table's order.
std::vector<std::string_view> macro_names(FrontRun& run);
