// ascii_case.hpp: letter case as source text and file names know it: only the ASCII letters
// A-Z and a-z have a case; every other byte is itself.
#pragma once

#include <algorithm>
#include <string_view>

// c with A-Z lowered.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when a and b are the same text up to the case of ASCII letters.
inline bool same_but_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}
