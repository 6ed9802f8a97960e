// front/macro_text.hpp: the text work of a macro call: the arguments of the call line, and a
// body line with the arguments, parameters, local labels and the expansion's number put in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one expansion puts into the lines of its macro's body.
struct MacroArguments {
  const std::vector<std::string>* params = nullptr;  // the parameter names of the definition
  std::vector<std::string> values;                   // the call's arguments, in order
  std::vector<std::string> locals;                   // names declared by local lines so far
  int32_t number = 0;                                // the expansion's number, from 1
};

// Splits the call operand at at into its arguments and moves at to where they end: at its end,
// or at a ';' (or, unless blanks_inside, a blank) that stands outside quotes and brackets. A
// quoted string, or a bracketed group, belongs to one argument with its commas; an argument
// keeps its quotes. With blanks_inside (the as09 syntax) an argument keeps the blanks inside it
// ("lo $5607") and loses those around it. A comma before the end adds no empty argument behind
// it ("1,2," is two), as as09 counts them.
std::vector<std::string> split_arguments(const char*& at, bool blanks_inside);

// Writes body_line into out with: \1 ... \9 the arguments (empty beyond the last one), \0
// their count and \? the expansion's number in four digits, inside quoted strings too; outside
// them, a parameter name its argument and a local name the name and the number in four digits
// (lp0003). Any other backslash and the byte behind it stay as they are. Returns false when out
// grows longer than max characters.
bool substitute_line(const std::string& body_line, const MacroArguments& call, std::size_t max,
                     std::string& out);

// Appends name and the number in at least four digits: as09's name of a local label.
void append_numbered(std::string& out, std::string_view name, int32_t number);
