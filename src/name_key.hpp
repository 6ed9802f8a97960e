// name_key.hpp: a name's first eight bytes as one number, the key of the mnemonic index and of
// the symbol table's slots. A leaf, so that the front end and the symbols share one reading.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
