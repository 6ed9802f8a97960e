// escapes_test.cpp: one character of quoted text, a backslash escape read whole.
#include <string>

#include "escapes.hpp"
#include "test_support.hpp"

namespace {

TEST(EscapesTest, EachEscapeGivesItsByte) {
  const struct {
    const char* text;
    int byte;
    std::size_t length;  // characters read
  } cases[] = {
      // clang-format off
      {"a",       'a',  1},
      {"\\n",     0x0A, 2},
      {"\\r",     0x0D, 2},
      {"\\t",     0x09, 2},
      {"\\\\",    '\\', 2},
      {"\\'",     '\'', 2},
      {"\\\"",    '"',  2},
      {"\\0",     0x00, 2},
      {"\\01",    0x00, 2},   // \0 alone: the digit after it is a character
      {"\\a",     0x07, 2},
      {"\\b",     0x08, 2},
      {"\\e",     0x1B, 2},
      {"\\f",     0x0C, 2},
      {"\\v",     0x0B, 2},
      {"\\x41",   0x41, 4},
      {"\\xF",    0x0F, 3},
      {"\\x4142", 0x41, 4},
      {"\\xg",    0x00, 2},   // no hex digit: 0
      // \1 to \999: a decimal byte of up to three digits, modulo 256
      {"\\1",     0x01, 2},
      {"\\12",    0x0C, 3},
      {"\\255",   0xFF, 4},
      {"\\256",   0x00, 4},
      {"\\1234",  0x7B, 4},
      {"\\9x",    0x09, 2},
      // any other byte stands for itself
      {"\\q",     'q',  2},
      {"\\]",     ']',  2},
      {"\\ ",     ' ',  2},
      {"\\N",     'N',  2},
      {"\\X41",   'X',  2},
      {"\\",      '\\', 1},
      // clang-format on
  };
  for (const auto& c : cases) {
    const char* p = c.text;
    EXPECT_EQ(c.byte, read_quoted_char(p)) << c.text;
    EXPECT_EQ(c.length, static_cast<std::size_t>(p - c.text)) << c.text;
  }
}

}  // namespace
