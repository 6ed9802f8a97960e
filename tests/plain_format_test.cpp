// plain_format_test.cpp: format_plain writes what vsnprintf writes for every conversion it
// takes, and hands back (-1) every format it does not take and every text too long for it.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "plain_format.hpp"

namespace {

// format_plain's text, or "<refused>" for -1.
std::string plain(std::size_t room, const char* fmt, ...) {
  char out[600];
  va_list args;
  va_start(args, fmt);
  const int length = format_plain(out, room, fmt, args);
  va_end(args);
  return length < 0 ? "<refused>" : std::string(out, static_cast<std::size_t>(length));
}

// vsnprintf's text.
std::string libc(const char* fmt, ...) {
  char out[600];
  va_list args;
  va_start(args, fmt);
  const int length = std::vsnprintf(out, sizeof out, fmt, args);
  va_end(args);
  return std::string(out, static_cast<std::size_t>(length));
}

// Every trace format of the assembler, each flag and width, and the edges of int.
TEST(FormatPlain, AgreesWithVsnprintf) {
#define SAME(...) EXPECT_EQ(libc(__VA_ARGS__), plain(600, __VA_ARGS__)) << #__VA_ARGS__
  SAME("plain text, no conversion\n");
  SAME("");
  SAME("%2x @ %4x\n", 0xA, 0x1234);
  SAME("%2x @ %4x\n", 0xAB, 0x12345);
  SAME("Line %d: \"%s\" (len %d)\n", 12, " lda #1\n", 8);
  SAME("Label-%.*s-\n", 3, "start here");
  SAME("Label-%.*s-\n", 0, "start");
  SAME("Label-%.*s-\n", -1, "start");
  SAME("%.2s|%.9s", "abc", "abc");
  SAME("Term=%x\n", 0xFFFFFFFFu);
  SAME("Force_byte=%d  Force_word=%d\n", 0, 1);
  SAME("%d %d %d %d", 0, -1, INT_MAX, INT_MIN);
  SAME("%i %u %u", -42, 0u, UINT_MAX);
  SAME("%X %x", 0xBEEFu, 0xBEEFu);
  SAME("[%5d][%-5d][%05d][%-05d]", -42, -42, -42, -42);
  SAME("[%08X][%-8x][%1x]", 0xABCu, 0xABCu, 0xABCu);
  SAME("[%c][%3c][%-3c]", 'a', 'b', 'c');
  SAME("[%10s][%-10s][%3s]", "ab", "ab", "abcdef");
  SAME("100%% of %s", "it");
#undef SAME
}

TEST(FormatPlain, RefusesWhatItDoesNotTake) {
  for (const char* fmt : {"%ld", "%zu", "%p", "%f", "%e", "%o", "%5%", "%*d", "%.3d", "%.2x",
                          "%08s", "%05c", "%.1c", "%+d", "% d", "%#x", "%q", "%"}) {
    EXPECT_EQ("<refused>", plain(600, fmt, 1, 2, 3)) << fmt;
  }
  EXPECT_EQ("<refused>", plain(600, "%s", static_cast<const char*>(nullptr)));
  EXPECT_EQ("<refused>", plain(600, "%5000d", 1));
}

TEST(FormatPlain, RefusesTextLongerThanRoom) {
  EXPECT_EQ("<refused>", plain(4, "abcde"));
  EXPECT_EQ("<refused>", plain(4, "%5d", 1));
  EXPECT_EQ("<refused>", plain(4, "ab%s", "cde"));
  EXPECT_EQ("abcd", plain(4, "ab%s", "cd"));
}

}  // namespace
