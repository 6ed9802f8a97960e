// scanning_test.cpp: skip_white stops at the first non-blank and at the NUL; copy_short copies
// what fits both spans, ends it with a NUL, and touches no byte outside them.
#include <span>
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

// Each case: the bytes asked for, the span sizes, and the bytes that fit both spans.
TEST(CopyShort, CopiesWhatFitsAndEndsItWithANul) {
  struct Case {
    std::size_t count, readable, writable, copied;
  };
  const Case cases[] = {
      // clang-format off
      {0,   64,  64,  0},   {1,  64,  65, 1},   {63,  64,  64, 63},  // one fixed-size move
      {64,  64,  65,  64},  {65, 200, 200, 65}, {200, 200, 256, 200},  // longer than a move
      {10,  63,  256, 10},  {10, 256, 63, 10},  {10,  10,  11,  10},  // too close to an end
      {64,  64,  64,  63},  {20, 10,  64, 10},  {20,  200, 20,  19},  // cut to fit
      {0,   0,   1,   0},   {5,  0,   8,  0},   {5,   5,   1,   0},
      // clang-format on
  };
  for (const Case& c : cases) {
    // Reads outside from, or writes outside to, would show in the guard bytes around them
    // (and under AddressSanitizer, as each span is a block of its own).
    std::vector<char> source(c.readable + 16, '#');
    for (std::size_t i = 0; i < c.readable; ++i) source[i] = static_cast<char>('a' + i % 26);
    std::vector<char> target(c.writable + 16, '.');
    const std::size_t copied =
        copy_short({target.data(), c.writable}, {source.data(), c.readable}, c.count);
    const std::string shown = std::to_string(c.count) + " " + std::to_string(c.readable) + " " +
                              std::to_string(c.writable);
    EXPECT_EQ(c.copied, copied) << shown;
    EXPECT_EQ(std::string(source.data(), c.copied), std::string(target.data())) << shown;
    for (std::size_t i = c.writable; i < target.size(); ++i)
      ASSERT_EQ('.', target[i]) << "wrote past the room, at " << i << ": " << shown;
    for (std::size_t i = 0; i < target.size(); ++i)
      ASSERT_NE('#', target[i]) << "read past the readable bytes, into " << i << ": " << shown;
  }
}

TEST(CopyShort, StoresNothingWithoutRoom) {
  const char source[] = "abc";
  char guard = '.';
  EXPECT_EQ(0u, copy_short(std::span<char>(&guard, 0), source, 3));
  EXPECT_EQ('.', guard);
}

}  // namespace
