// scanning.hpp: the blank-skipping step every operand and field scanner shares.
// A leaf, so that the directives and the front end take it from the same place.
#pragma once

// Returns p advanced past spaces, tabs, LF and CR; never past the terminating NUL. Source text
// is bytes; only these four count as blanks.
inline char* skip_white(char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
}
