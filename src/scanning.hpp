// scanning.hpp: the blank-skipping step every operand and field scanner shares, the copy of a
// short run of text, and a name's first eight bytes as one key. A leaf, shared by all layers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Returns p advanced past spaces, tabs, LF and CR; never past the terminating NUL. Source text
// is bytes; only these four count as blanks.
inline char* skip_white(char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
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

// The first eight bytes of a name, little end first, zero behind a shorter name: most names
// are short, so this is often the whole name, compared in one instruction. Reads only the
// name's own bytes: a name of 4 to 7 as two overlapping halves, of 1 to 3 as its first,
// middle and last bytes (where they overlap they put the same byte in the same place).
inline uint64_t first_eight_bytes(std::string_view name) {
  const char* const p = name.data();
  const std::size_t n = name.size();
  const auto byte_at = [p](std::size_t i) {
    return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  };
  if constexpr (std::endian::native != std::endian::little) {
    uint64_t key = 0;
    for (std::size_t i = 0; i < std::min(n, sizeof key); ++i) key |= byte_at(i);
    return key;
  }
  if (n >= 8) {
    uint64_t key = 0;
    std::memcpy(&key, p, sizeof key);
    return key;
  }
  if (n >= 4) {
    uint32_t low = 0, high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + n - 4, sizeof high);
    return uint64_t{low} | uint64_t{high} << (8 * (n - 4));
  }
  return n == 0 ? 0 : byte_at(0) | byte_at(n / 2) | byte_at(n - 1);
}
