// scanning.hpp: the blank-skipping step every operand and field scanner shares, and the copy
// of a short run of text. A leaf, so that the directives and the front end share them.
#pragma once

#include <cstddef>
#include <cstring>

// Returns p advanced past spaces, tabs, LF and CR; never past the terminating NUL. Source text
// is bytes; only these four count as blanks.
inline const char* skip_white(const char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
}
inline char* skip_white(char* p) {
  return const_cast<char*>(skip_white(const_cast<const char*>(p)));
}

// Bytes copy_short() moves in one fixed-size copy.
constexpr std::size_t SHORT_COPY = 64;

// Copies count bytes from from to to. Most source lines and operands are short: when at least
// SHORT_COPY bytes may be read at from and written at to (readable and writable say how
// many), it copies SHORT_COPY bytes in one fixed-size move instead of calling memcpy; the
// bytes after count are left as garbage, which the callers overwrite or never read.
inline void copy_short(char* to, const char* from, std::size_t count, std::size_t readable,
                       std::size_t writable) {
  if (count <= SHORT_COPY && readable >= SHORT_COPY && writable >= SHORT_COPY)
    std::memcpy(to, from, SHORT_COPY);
  else
    std::memcpy(to, from, count);
}
