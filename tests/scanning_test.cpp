// scanning_test.cpp: skip_white stops at the first non-blank and at the NUL; copy_short copies
// its count exactly and never writes past the room it was given nor reads past what it may.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scanning.hpp"

namespace {

TEST(SkipWhite, StopsAtTextOrNul) {
  char text[] = " \t\r\n x";
  EXPECT_EQ(text + 5, skip_white(text));
  char blanks[] = "  \t";
  EXPECT_EQ(blanks + 3, skip_white(blanks));
}

TEST(CopyShort, CopiesCountBytesWithinItsLimits) {
  struct Case {
    std::size_t count, readable, writable;
  };
  const Case cases[] = {
      // clang-format off
      {0, 64, 64},     {1, 64, 64},    {63, 64, 64},    {64, 64, 64},  // one fixed-size move
      {65, 200, 200},  {200, 200, 256},                               // longer than a move
      {10, 63, 256},   {10, 256, 63},  {10, 10, 11},                  // too close to an end
      // clang-format on
  };
  for (const Case& c : cases) {
    // Reads outside [0, readable) of the source, or writes outside [0, writable) of the
    // destination, would show in the guard bytes around them (and under AddressSanitizer).
    std::vector<char> source(c.readable + 16, '#');
    for (std::size_t i = 0; i < c.readable; ++i) source[i] = static_cast<char>('a' + i % 26);
    std::vector<char> target(c.writable + 16, '.');
    copy_short(target.data(), source.data(), c.count, c.readable, c.writable);
    EXPECT_EQ(std::string(source.data(), c.count), std::string(target.data(), c.count))
        << c.count << " " << c.readable << " " << c.writable;
    for (std::size_t i = c.writable; i < target.size(); ++i)
      ASSERT_EQ('.', target[i]) << "wrote past the room, at " << i;
    for (std::size_t i = 0; i < target.size(); ++i)
      ASSERT_NE('#', target[i]) << "read past the readable bytes, into " << i;
  }
}

}  // namespace
