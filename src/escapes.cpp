// escapes.cpp: the escapes of quoted text (a letter names a byte, \x and \1-\9 give it in hex
// or decimal, any other byte stands for itself), and quoted text read whole.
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

constexpr int HEX_DIGITS_MAX = 2;      // \xHH
constexpr int DECIMAL_DIGITS_MAX = 3;  // \ddd
constexpr unsigned BYTE_MASK = 0xFF;

// The value of a hex digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int read_quoted_char(const char*& p) {
  const auto c = static_cast<unsigned char>(*p++);
  if (c != '\\' || *p == '\0') return c;
  const char letter = *p++;
  for (const Escape& e : ESCAPES)
    if (e.letter == letter) return e.byte;
  if (letter == 'x') {
    int value = 0;
    for (int digits = 0; digits < HEX_DIGITS_MAX && hex_digit(*p) >= 0; ++digits)
      value = value * 16 + hex_digit(*p++);
    return value;
  }
  if (letter >= '1' && letter <= '9') {
    unsigned value = static_cast<unsigned>(letter - '0');
    for (int digits = 1; digits < DECIMAL_DIGITS_MAX && *p >= '0' && *p <= '9'; ++digits)
      value = value * 10 + static_cast<unsigned>(*p++ - '0');
    return static_cast<int>(value & BYTE_MASK);
  }
  return static_cast<unsigned char>(letter);
}

bool read_quoted_text(RunState& run, const char*& p, std::string& text) {
  const char quote = *p++;
  while (*p != quote) {
    if (*p == '\0') {
      error(run, "Missing closing quote");
      return false;
    }
    text += static_cast<char>(read_quoted_char(p));
  }
  ++p;
  return true;
}
