// m6809/registers.cpp: register names and the keyword matcher.
// A name counts only when a delimiter follows it, so DP is never taken for D nor PCR for PC.
// The as09 syntax also names CC, DP and S as CCR, DPR and SP.
#include "m6809/registers.hpp"

#include <array>
#include <cstddef>

#include "ascii_case.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"

namespace {

// Characters that may follow a keyword: end of the operand, blanks, and the indexed punctuation
// " \t\n,+-];*", one entry per byte value.
constexpr std::array<bool, 256> KEYWORD_DELIMITERS = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'\0', ' ', '\t', '\n', ',', '+', '-', ']', ';', '*'}) table[c] = true;
  return table;
}();

bool is_register_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

// True when text holds a delimiter at offset length: a register name of that length ends there.
bool ends_at(const char* text, std::size_t length) {
  return KEYWORD_DELIMITERS[static_cast<unsigned char>(text[length])];
}

// True when the second letter of text is letter (any case) and a delimiter follows it.
bool two_letters(const char* text, char letter) {
  return ascii_lower(text[1]) == letter && ends_at(text, 2);
}

// True, in the as09 syntax only, when text holds one of its longer register names, whose first
// letter the caller has matched: the rest (lower case) and a delimiter after it.
bool as09_name(const RunState& run, const char* text, const char* rest) {
  if (!line_rules(run).long_register_names) return false;
  std::size_t i = 1;
  for (; *rest != '\0'; ++i, ++rest)
    if (ascii_lower(text[i]) != *rest) return false;
  return ends_at(text, i);
}

}  // namespace

int head(const char* text, const char* keyword) {
  for (; *keyword; ++text, ++keyword) {
    if (ascii_lower(*text) != ascii_lower(*keyword)) return 0;
  }
  return KEYWORD_DELIMITERS[static_cast<unsigned char>(*text)] ? 1 : 0;
}

// A name counts only when a delimiter follows it: D1 and DPX name no register, DP is not D,
// and PCR is not PC. Stops at the NUL, which is a delimiter, so it never reads past it.
int regnum(const RunState& run, const char* text) {
  switch (ascii_lower(text[0])) {
    case 'd':
      if (ends_at(text, 1)) return REG_D;
      if (as09_name(run, text, "pr")) return REG_DP;
      return two_letters(text, 'p') ? REG_DP : REG_NONE;
    case 'x': return ends_at(text, 1) ? REG_X : REG_NONE;
    case 'y': return ends_at(text, 1) ? REG_Y : REG_NONE;
    case 'u': return ends_at(text, 1) ? REG_U : REG_NONE;
    case 's': return ends_at(text, 1) || as09_name(run, text, "p") ? REG_S : REG_NONE;
    case 'a': return ends_at(text, 1) ? REG_A : REG_NONE;
    case 'b': return ends_at(text, 1) ? REG_B : REG_NONE;
    case 'c': return two_letters(text, 'c') || as09_name(run, text, "cr") ? REG_CC : REG_NONE;
    case 'p':
      if (ascii_lower(text[1]) != 'c') return REG_NONE;
      if (ends_at(text, 2)) return REG_PC;
      return two_letters(text + 1, 'r') ? REG_PCR : REG_NONE;
    default: return REG_NONE;
  }
}
void skip_register_name(const char*& at) {
  while (is_register_name_char(static_cast<unsigned char>(*at))) ++at;
}

char take_char(const char*& at) {
  const char c = *at;
  if (c != '\0') ++at;
  return c;
}

void skip_char(const char*& at, char c) {
  if (c != '\0' && *at == c) ++at;
}
