// front/as09_operand.cpp: the comment and the optional blanks of an as09-syntax operand.
// One pass over the text, writing behind the reading position.
#include "front/as09_operand.hpp"

#include <array>

namespace {

// Bytes beside which a blank carries no meaning: operators, brackets, list and immediate marks.
constexpr std::array<bool, 256> PUNCTUATION = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'+', '-', '*', '/', '%', '<', '>', '=', '!', '&', '|', '^', '~', '(', ')',
                          ',', '[', ']', '#'})
    table[c] = true;
  return table;
}();

bool is_punctuation(char c) { return PUNCTUATION[static_cast<unsigned char>(c)]; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void tidy_as09_operand(char* operand) {
  char* out = operand;
  const char* p = operand;
  char quote = '\0';
  while (*p != '\0') {
    const char c = *p;
    if (quote != '\0') {
      *out++ = *p++;
      if (c == '\\' && *p != '\0')
        *out++ = *p++;
      else if (c == quote)
        quote = '\0';
      continue;
    }
    if (c == ';') break;
    if (c == '\'' || c == '"') {
      quote = c;
      *out++ = *p++;
      continue;
    }
    if (!is_blank(c)) {
      *out++ = *p++;
      continue;
    }
    while (is_blank(*p)) ++p;
    const bool at_an_end = out == operand || *p == '\0' || *p == ';';
    if (!at_an_end && !is_punctuation(out[-1]) && !is_punctuation(*p)) *out++ = ' ';
  }
  *out = '\0';
}
