// escapes_test.cpp: one character of quoted text, a backslash escape read whole.
#include <string>

#include "escapes.hpp"
#include "test_support.hpp"

namespace {

TEST(EscapesTest, EachEscapeGivesItsByte) {
  const struct {
    const char* text;
    int byte;
    bool valid;
    std::size_t length;  // characters read
  } cases[] = {
      // clang-format off
      {"a",       'a',  true,  1},
      {"\\n",     0x0A, true,  2},
      {"\\r",     0x0D, true,  2},
      {"\\t",     0x09, true,  2},
      {"\\\\",    '\\', true,  2},
      {"\\'",     '\'', true,  2},
      {"\\\"",    '"',  true,  2},
      {"\\0",     0x00, true,  2},
      {"\\a",     0x07, true,  2},
      {"\\b",     0x08, true,  2},
      {"\\e",     0x1B, true,  2},
      {"\\f",     0x0C, true,  2},
      {"\\v",     0x0B, true,  2},
      {"\\x41",   0x41, true,  4},
      {"\\xF",    0x0F, true,  3},
      {"\\x4142", 0x41, true,  4},
      {"\\xg",    'x',  false, 2},
      {"\\q",     'q',  false, 2},
      {"\\",      '\\', true,  1},
      // clang-format on
  };
  for (const auto& c : cases) {
    const char* p = c.text;
    const QuotedChar got = read_quoted_char(p);
    EXPECT_EQ(c.byte, got.byte) << c.text;
    EXPECT_EQ(c.valid, got.valid) << c.text;
    EXPECT_EQ(c.length, static_cast<std::size_t>(p - c.text)) << c.text;
  }
}

}  // namespace
