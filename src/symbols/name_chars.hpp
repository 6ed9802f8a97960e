// symbols/name_chars.hpp: which bytes make up a symbol name, in the POSIX locale.
// Only ASCII A-Z and a-z count as letters; bytes above 127 never belong to a name.
#pragma once

#include <array>

// Returns true for the ASCII letters A to Z and a to z.
constexpr bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Returns true for the ASCII digits 0 to 9.
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
// Returns true for a byte that may begin a name: a letter, '.' or '_'.
constexpr bool is_name_start(int c) { return is_letter(c) || c == '.' || c == '_'; }
// The bytes that may continue a name, as a table for the loop that scans one: a name
// start, a digit or '$'.
inline constexpr std::array<bool, 256> NAME_CHARS = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = is_name_start(c) || is_digit(c) || c == '$';
  return table;
}();
// Returns true for a byte (0 to 255) that may continue a name.
constexpr bool is_name_char(unsigned char c) { return NAME_CHARS[c]; }
