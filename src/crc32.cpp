// crc32.cpp: table-driven CRC-32, polynomial 0xEDB88320 (reflected), register preset to all
// ones and inverted at the end. One table look-up per byte, eight bytes to a pass of the main loop.
#include "crc32.hpp"

#include <array>

namespace {

constexpr uint32_t CRC32_POLYNOMIAL = 0xEDB88320u;  // 0x04C11DB7 bit-reversed

// Entry i: the register after feeding byte value i through eight shift steps.
constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t reg = i;
    for (int bit = 0; bit < 8; ++bit) reg = (reg & 1u) ? (reg >> 1) ^ CRC32_POLYNOMIAL : reg >> 1;
    table[i] = reg;
  }
  return table;
}

constexpr std::array<uint32_t, 256> crc_table = make_crc_table();

inline uint32_t step(uint32_t reg, uint8_t byte) {
  return crc_table[(reg ^ byte) & 0xFFu] ^ (reg >> 8);
}

}  // namespace

uint32_t crc32(const uint8_t* data, std::size_t length) {
  if (data == nullptr || length == 0) return 0;
  uint32_t reg = 0xFFFFFFFFu;
  for (; length >= 8; length -= 8, data += 8)
    for (int i = 0; i < 8; ++i) reg = step(reg, data[i]);
  if (length >= 4) {
    for (int i = 0; i < 4; ++i) reg = step(reg, data[i]);
    data += 4;
    length -= 4;
  }
  if (length >= 2) {
    reg = step(step(reg, data[0]), data[1]);
    data += 2;
    length -= 2;
  }
  if (length == 1) reg = step(reg, data[0]);
  return ~reg;
}
