// crc32_test.cpp: the CRC-32 of known vectors, and the unrolled loop against a plain
// bit-at-a-time CRC for every length that reaches each of its tail groups.
#include <cstdint>
#include <string>
#include <vector>

#include "crc32.hpp"
#include "test_support.hpp"

namespace {

uint32_t crc_of(const std::string& text) {
  return crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The CRC-32 of the definition, one bit at a time, with no table.
uint32_t bitwise_crc(const std::vector<uint8_t>& data) {
  uint32_t reg = 0xFFFFFFFFu;
  for (uint8_t byte : data) {
    reg ^= byte;
    for (int bit = 0; bit < 8; ++bit) reg = (reg >> 1) ^ ((reg & 1u) ? 0xEDB88320u : 0u);
  }
  return ~reg;
}

class Crc32Test : public ::testing::Test {};

TEST_F(Crc32Test, KnownVectors) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      // The check value of CRC-32/ISO-HDLC (the "123456789" vector of the CRC catalogues).
      // clang-format off
      {"123456789",                                     0xCBF43926u},
      {"a",                                             0xE8B7BE43u},
      {"abc",                                           0x352441C2u},
      {"The quick brown fox jumps over the lazy dog",  0x414FA339u},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(c.crc, crc_of(c.text)) << c.text;
}

TEST_F(Crc32Test, NoDataOrNoLengthGivesZero) {
  const uint8_t byte = 0x42;
  EXPECT_EQ(0u, crc32(nullptr, 10));
  EXPECT_EQ(0u, crc32(&byte, 0));
}

// Lengths 1 to 40 run through every mix of 8-byte steps and 4-, 2- and 1-byte tails.
TEST_F(Crc32Test, UnrolledLoopMatchesPlainLoop) {
  std::vector<uint8_t> data;
  for (int length = 1; length <= 40; ++length) {
    data.push_back(static_cast<uint8_t>(length * 37 + 11));
    EXPECT_EQ(bitwise_crc(data), crc32(data.data(), data.size())) << "length " << length;
  }
}

TEST_F(Crc32Test, WholeImageOfErasedBytes) {
  const std::vector<uint8_t> erased(0x10000, 0xFF);
  EXPECT_EQ(bitwise_crc(erased), crc32(erased.data(), erased.size()));
}

}  // namespace
