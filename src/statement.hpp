// statement.hpp: one statement as the reader hands it on: its fields, its address, where it was
// written and the syntax whose rules it is read by. The dispatcher, encoders and directives take it.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax_rules.hpp"

// Where a line that a macro expansion produced comes from. The statement keeps naming the
// call's line in the file being read; this names the line of the body.
struct ExpandedFrom {
  const char* macro = nullptr;  // the innermost macro being expanded; nullptr: a written line
  const char* file = nullptr;   // the file that holds its definition
  int32_t line = 0;             // the body line's number in that file
  int32_t expansion = 0;        // the expansion's number in this pass, from 1
};

struct Statement {
  std::string_view label;           // label field; empty when none
  std::string_view op;              // op field, lower-cased; empty when none
  std::string_view op_written;      // op field as written: a macro's name
  const char* operand = "";         // operand field, NUL-terminated
  int32_t address = 0;              // the line's address: the location counter where the statement
                                    // starts, the value of '*'; org, equ and struct lines show
                                    // their own value in the listing instead
  const char* file = nullptr;       // the source as messages name it (nullptr: none)
  int32_t file_number = 0;          // which tells a file named twice apart
  int32_t line = 0;                 // the line's number in that file
  Syntax syntax = Syntax::classic;  // the syntax the line is read in
  ExpandedFrom expansion;           // the macro expansion that produced it, if any

  // The rules of the syntax the line is read in.
  const SyntaxRules& rules() const { return syntax_rules(syntax); }
};
