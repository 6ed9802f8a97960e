// directives/as09_data.hpp: what only the as09 syntax has for data: quoted strings with escapes
// through the character map (cmap), and struct ... end struct, which defines offsets.
#pragma once

#include "directives/directives_state.hpp"

#include <string_view>

// Puts the character map back to the identity and leaves any struct: the start of a pass.
void start_as09_data(DirectivesRun& run);

// True when the item at p is a quoted string standing alone in a list: a quote, text, the same
// quote, then a comma or the end. 'a'+1 is an expression, not a string.
bool is_as09_string_item(const char* p);
// Emits the quoted string at at, escapes decoded and, when mapped, every byte through the
// character map, and steps over it; reports a missing closing quote.
void emit_as09_string(DirectivesRun& run, const char*& at, bool mapped);
// cmap, cmap value, cmap char,bytes: the byte each character of a later db or fcc string stands
// for. Its own strings are taken as written, a backslash being a character like any other.
void do_cmap(DirectivesRun& run, const char*& at);

// True between a struct line and its end struct.
bool in_struct(DirectivesRun& run);
// A struct line outside a struct: struct name[,start].
void begin_struct(DirectivesRun& run, const char*& at);
// The codes of struct_statement for a line that is not a directive.
constexpr int NOT_A_DIRECTIVE = -1;  // an instruction, which a struct cannot hold
constexpr int LABEL_ALONE = -2;      // a line with a label and nothing else

// A line inside a struct: db/dw name, ds [name,]size, label name, align [n] and end struct
// define offsets, and a label names the offset reached; code is the line's directive.
void struct_statement(DirectivesRun& run, const char*& at, int code, std::string_view label);
// Reports a struct still open at the end of a patch file, and leaves it.
void end_file_struct(DirectivesRun& run);
