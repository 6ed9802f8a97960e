// escapes.cpp: the escapes of quoted text: a letter after the backslash names one byte, \x
// takes the byte from hex digits; and quoted text read whole.
#include "escapes.hpp"

#include "diagnostics.hpp"

namespace {

struct Escape {
  char letter;
  unsigned char byte;
};

constexpr Escape ESCAPES[] = {
    // clang-format off
    // letter  byte
    {'n',      0x0A},
    {'r',      0x0D},
    {'t',      0x09},
    {'\\',     '\\'},
    {'\'',     '\''},
    {'"',      '"'},
    {'0',      0x00},
    {'a',      0x07},
    {'b',      0x08},
    {'e',      0x1B},
    {'f',      0x0C},
    {'v',      0x0B},
    // clang-format on
};

// The value of a hex digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QuotedChar read_quoted_char(const char*& p) {
  const auto c = static_cast<unsigned char>(*p++);
  if (c != '\\' || *p == '\0') return {c, true};
  const char letter = *p++;
  for (const Escape& e : ESCAPES)
    if (e.letter == letter) return {e.byte, true};
  if (letter == 'x' && hex_digit(*p) >= 0) {
    int value = hex_digit(*p++);
    if (hex_digit(*p) >= 0) value = value * 16 + hex_digit(*p++);
    return {value, true};
  }
  return {static_cast<unsigned char>(letter), false};
}

bool read_quoted_text(const char*& p, std::string& text) {
  const char quote = *p++;
  while (*p != quote) {
    if (*p == '\0') {
      error("Missing closing quote");
      return false;
    }
    const QuotedChar c = read_quoted_char(p);
    if (!c.valid) error("Unknown escape \\%c", c.byte);
    text += static_cast<char>(c.byte);
  }
  ++p;
  return true;
}
