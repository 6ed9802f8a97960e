// plain_format.cpp: the conversions of format_plain, each written the way printf writes it.
// Anything it does not know is handed back, so the output never differs from printf's.
#include "plain_format.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr int WIDTH_MAX = 4096;  // a wider field is left to vsnprintf

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Writes value in base 10 or 16 at the end of digits[16]; returns where the digits begin.
char* unsigned_digits(uint32_t value, unsigned base, bool upper, char* end) {
  const char* const symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char* p = end;
  do {
    *--p = symbols[value % base];
    value /= base;
  } while (value != 0);
  return p;
}

}  // namespace

int format_plain(char* out, std::size_t room, const char* fmt, va_list args) {
  char* p = out;
  char* const end = out + room;
  for (const char* f = fmt; *f != '\0'; ++f) {
    if (*f != '%') {
      if (p == end) return -1;
      *p++ = *f;
      continue;
    }
    ++f;
    bool left = false, zero = false;
    for (;; ++f) {
      if (*f == '-')
        left = true;
      else if (*f == '0')
        zero = true;
      else
        break;
    }
    int width = 0;
    for (; is_digit(*f); ++f) {
      width = width * 10 + (*f - '0');
      if (width > WIDTH_MAX) return -1;
    }
    int precision = -1;  // none
    if (*f == '.') {
      ++f;
      if (*f == '*') {
        precision = va_arg(args, int);
        if (precision < 0) precision = -1;  // a negative one counts as none
        ++f;
      } else {
        precision = 0;
        for (; is_digit(*f); ++f) {
          precision = precision * 10 + (*f - '0');
          if (precision > WIDTH_MAX) return -1;
        }
      }
    }

    // Refused before its argument is read: only %s takes a precision, only numbers the '0'.
    const bool is_text = *f == 's' || *f == 'c' || *f == '%';
    if ((precision != -1 && *f != 's') || (zero && is_text)) return -1;

    char digits[16];
    char* const digits_end = digits + sizeof digits;
    const char* text = nullptr;
    std::size_t length = 0;
    char sign = '\0';
    bool number = true;
    switch (*f) {
      case '%':
        if (left || width != 0) return -1;
        text = "%";
        length = 1;
        number = false;
        break;
      case 'd':
      case 'i': {
        const int value = va_arg(args, int);
        // Negated as unsigned: the most negative int has no positive counterpart.
        uint32_t magnitude = static_cast<uint32_t>(value);
        if (value < 0) {
          sign = '-';
          magnitude = 0u - magnitude;
        }
        text = unsigned_digits(magnitude, 10, false, digits_end);
        break;
      }
      case 'u': text = unsigned_digits(va_arg(args, unsigned), 10, false, digits_end); break;
      case 'x':
      case 'X': text = unsigned_digits(va_arg(args, unsigned), 16, *f == 'X', digits_end); break;
      case 'c':
        digits[0] = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
        text = digits;
        length = 1;
        number = false;
        break;
      case 's':
        text = va_arg(args, const char*);
        if (text == nullptr) return -1;
        length = precision >= 0 ? ::strnlen(text, static_cast<std::size_t>(precision))
                                : std::strlen(text);
        number = false;
        break;
      default: return -1;
    }
    if (number) length = static_cast<std::size_t>(digits_end - text);

    const std::size_t body = length + (sign != '\0' ? 1 : 0);
    const auto field = static_cast<std::size_t>(width);
    const std::size_t pad = field > body ? field - body : 0;
    if (static_cast<std::size_t>(end - p) < body + pad) return -1;
    const auto fill = [&p, pad](char c) {
      for (std::size_t i = 0; i < pad; ++i) *p++ = c;
    };
    if (!left && !zero) fill(' ');
    if (sign != '\0') *p++ = sign;
    if (!left && zero) fill('0');
    p = static_cast<char*>(std::memcpy(p, text, length)) + length;
    if (left) fill(' ');
  }
  return static_cast<int>(p - out);
}
