// scanning.hpp: the blank-skipping step every operand and field scanner shares, the tests for
// an empty operand and for a quoted string, the search for its closing quote, and the copy of a
// short run of text. A leaf, so that the directives and the front end share them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

// Returns p advanced past spaces, tabs, LF and CR; never past the terminating NUL. Source text
// is bytes; only these four count as blanks.
inline const char* skip_white(const char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
}
inline char* skip_white(char* p) {
  return const_cast<char*>(skip_white(const_cast<const char*>(p)));
}

// True when the operand at p (its blanks before it skipped) holds nothing, or only a comment:
// a blank or ';' ends an operand.
inline bool empty_operand(const char* p) {
  return *p == '\0' || *p == ' ' || *p == '\t' || *p == ';';
}

// True when the item at p is a quoted string: "text", or 'text' with its closing apostrophe.
// An apostrophe before one character that ends the item, or before an operator, stays the
// character constant 'c ('A,'B is 65,66; 'A+1 is 66).
inline bool starts_quoted_string(const char* p) {
  if (*p == '"') return true;
  if (*p != '\'' || p[1] == '\0') return false;
  const char after = p[2];
  if (after == '\'') return true;
  if (std::strchr(" \t,;+-*/%&|^<>=!()", after) != nullptr) return false;
  return std::strchr(p + 2, '\'') != nullptr;
}

// The quote that closes the quoted text starting at p (at its opening quote), or the NUL when
// none does. A backslash takes the byte behind it along, so \" does not close "...".
inline const char* closing_quote(const char* p) {
  const char quote = *p++;
  while (*p != '\0' && *p != quote) p += p[1] != '\0' && *p == '\\' ? 2 : 1;
  return p;
}

// Bytes copy_short() moves in one fixed-size copy.
constexpr std::size_t SHORT_COPY = 64;

// Copies the first count bytes of from to the start of to and stores a NUL behind them, so to
// holds them as a string. Reads only inside from and writes only inside to: count is cut to
// from.size() and to to.size() - 1, the room the NUL needs; nothing is stored when to is empty.
// Returns the bytes copied. Most source lines and operands are short: when both spans are
// longer than SHORT_COPY bytes, a count up to SHORT_COPY fits both and is copied as SHORT_COPY
// bytes in one fixed-size move instead of calling memcpy, so the bytes of to behind the NUL
// hold no particular value.
inline std::size_t copy_short(std::span<char> to, std::span<const char> from, std::size_t count) {
  if (count <= SHORT_COPY && from.size() >= SHORT_COPY && to.size() > SHORT_COPY) {
    std::memcpy(to.data(), from.data(), SHORT_COPY);
  } else {
    if (to.empty()) return 0;
    count = std::min({count, from.size(), to.size() - 1});
    if (count != 0) std::memcpy(to.data(), from.data(), count);
  }
  to[count] = '\0';
  return count;
}
