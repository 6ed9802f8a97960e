// front/as09_operand.cpp: the comment and the optional blanks of an as09-syntax operand.
// One pass over the text, writing behind the reading position.
#include "front/as09_operand.hpp"

#include <array>
#include <cstdint>

namespace {

// What each byte means to the tidying: most are copied as they are.
enum Kind : uint8_t { COPIED, END, QUOTE, COMMENT, BLANK };

constexpr std::array<Kind, 256> KINDS = [] {
  std::array<Kind, 256> table{};
  table['\0'] = END;
  table['\''] = QUOTE;
  table['"'] = QUOTE;
  table[';'] = COMMENT;
  for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = BLANK;
  return table;
}();

// Bytes beside which a blank carries no meaning: operators, brackets, list and immediate marks.
constexpr std::array<bool, 256> PUNCTUATION = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'+', '-', '*', '/', '%', '<', '>', '=', '!', '&', '|', '^', '~', '(', ')',
                          ',', '[', ']', '#'})
    table[c] = true;
  return table;
}();

Kind kind_of(char c) { return KINDS[static_cast<unsigned char>(c)]; }
bool is_punctuation(char c) { return PUNCTUATION[static_cast<unsigned char>(c)]; }

}  // namespace

void tidy_as09_operand(char* operand) {
  char* out = operand;
  char* p = operand;
  for (;;) {
    // Until the first byte goes, the text stays where it is.
    if (out == p) {
      while (kind_of(*p) == COPIED) ++p;
      out = p;
    } else {
      while (kind_of(*p) == COPIED) *out++ = *p++;
    }
    switch (kind_of(*p)) {
      case QUOTE: {
        // Quoted text is copied as it stands, a backslash taking the byte after it along.
        const char quote = *p;
        *out++ = *p++;
        while (*p != '\0' && *p != quote) {
          if (*p == '\\' && p[1] != '\0') *out++ = *p++;
          *out++ = *p++;
        }
        if (*p == quote) *out++ = *p++;
        break;
      }
      case BLANK: {
        while (kind_of(*p) == BLANK) ++p;
        const bool at_an_end = out == operand || kind_of(*p) == END || kind_of(*p) == COMMENT;
        if (!at_an_end && !is_punctuation(out[-1]) && !is_punctuation(*p)) *out++ = ' ';
        break;
      }
      case END:
      case COMMENT:
      case COPIED: *out = '\0'; return;
    }
  }
}
