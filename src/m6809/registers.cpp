// m6809/registers.cpp: register names and the keyword matcher.
// A name counts only when a delimiter follows it, so DP is never taken for D nor PCR for PC.
#include "m6809/registers.hpp"

#include <cstring>

#include "state.hpp"

namespace {

// Characters that may follow a keyword: end of the operand, blanks, and the indexed punctuation.
constexpr const char* KEYWORD_DELIMITERS = " \t\n,+-];*";

struct RegisterName {
  const char* name;
  int code;
};

// Tried in this order; the delimiter rule of head() keeps PC from matching PCR.
constexpr RegisterName REGISTER_NAMES[] = {
    // name  code
    {"d",    REG_D},
    {"x",    REG_X},
    {"y",    REG_Y},
    {"u",    REG_U},
    {"s",    REG_S},
    {"pc",   REG_PC},
    {"pcr",  REG_PCR},
    {"a",    REG_A},
    {"b",    REG_B},
    {"cc",   REG_CC},
    {"dp",   REG_DP},
};

// ASCII only: source text is bytes, and only A-Z and a-z are letters.
int ascii_lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool is_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

}  // namespace

int head(const char* text, const char* keyword) {
  for (; *keyword; ++text, ++keyword) {
    if (ascii_lower(static_cast<unsigned char>(*text)) != ascii_lower(static_cast<unsigned char>(*keyword)))
      return 0;
  }
  return (*text == '\0' || std::strchr(KEYWORD_DELIMITERS, *text) != nullptr) ? 1 : 0;
}

int regnum() {
  for (const RegisterName& r : REGISTER_NAMES)
    if (head(Optr, r.name)) return r.code;
  return REG_NONE;
}

void skip_register_name() {
  while (is_name_char(static_cast<unsigned char>(*Optr))) ++Optr;
}

char take_char() {
  const char c = *Optr;
  if (c != '\0') ++Optr;
  return c;
}

void skip_char(char c) {
  if (c != '\0' && *Optr == c) ++Optr;
}
