// symbols/evaluator.cpp: expressions, read strictly left to right without precedence.
// Values are computed as unsigned 32-bit numbers, so every operation wraps modulo 2^32.
#include "symbols/evaluator.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "diagnostics.hpp"
#include "options.hpp"
#include "state.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace {

// The value of each byte as a digit: 0-9, a-f and A-F; NO_DIGIT for every other byte.
constexpr uint8_t NO_DIGIT = 0xFF;
constexpr std::array<uint8_t, 256> DIGIT_VALUES = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (is_digit(c))
      table[c] = static_cast<uint8_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      table[c] = static_cast<uint8_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      table[c] = static_cast<uint8_t>(c - 'A' + 10);
    else
      table[c] = NO_DIGIT;
  }
  return table;
}();

// Reads the digits of base at Optr; none at all gives 0.
uint32_t read_number(uint32_t base) {
  char* p = Optr;
  uint32_t value = 0;
  for (uint32_t digit; (digit = DIGIT_VALUES[static_cast<unsigned char>(*p)]) < base; ++p)
    value = value * base + digit;
  Optr = p;
  return value;
}

// Reads the name at Optr and returns its value (0 while undefined). A name that is not yet
// defined in pass 1 makes the operand take its 16-bit form and is recorded, so that pass 2
// can force the same form on the same line even though the name is known by then.
uint32_t read_name() {
  const char* const start = Optr;
  char* end = Optr;
  while (is_name_char(static_cast<unsigned char>(*end))) ++end;
  Optr = end;
  const std::string_view name(start, static_cast<std::size_t>(end - start));

  uint32_t value = 0;
  if (SymNode* sym = lookup(name)) {
    // Only the cross-reference report reads the uses; its flag is final once pass 1 is over.
    if (Pass == 2 && g_options.xref) add_reference(sym);
    value = static_cast<uint32_t>(Last_sym);
  } else if (Pass == 1) {
    fwdmark();
    Stmt_forward = 1;
    if (!Force_byte) ++Force_word;
  }
  if (Pass == 2 && Line_num == F_ref && Cfn == Ffn) {
    Stmt_forward = 1;
    if (!Force_byte) ++Force_word;
    fwdnext();
  }
  return value;
}

// Quotient (or remainder) truncated toward zero. A zero divisor gives 0: in pass 1 it is
// often a name defined further down, so only pass 2 reports it.
uint32_t divide(uint32_t dividend, uint32_t divisor, bool remainder) {
  if (divisor == 0) {
    if (Pass == 2) error("Division by zero");
    return 0;
  }
  // -2147483648 / -1 overflows a signed division; as a wrapping negation it is exact.
  if (divisor == UINT32_MAX) return remainder ? 0 : 0u - dividend;
  const auto a = static_cast<int32_t>(dividend);
  const auto b = static_cast<int32_t>(divisor);
  return static_cast<uint32_t>(remainder ? a % b : a / b);
}

// Returns value op term.
uint32_t combine(char op, uint32_t value, uint32_t term) {
  switch (op) {
    case '+': return value + term;
    case '-': return value - term;
    case '*': return value * term;
    case '/': return divide(value, term, false);
    case '%': return divide(value, term, true);
    case '&': return value & term;
    case '|': return value | term;
    case '^': return value ^ term;
  }
  return value;
}

}  // namespace

int is_op(int c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '&':
    case '%':
    case '|':
    case '^': return 1;
  }
  return 0;
}

int32_t get_term() {
  char* p = Optr;
  const bool negate = *p == '-';
  if (negate) ++p;
  while (*p == '#') ++p;

  const int c = static_cast<unsigned char>(*p);
  uint32_t value = 0;
  Optr = p;
  if (is_digit(c)) {
    value = read_number(10);
  } else if (is_name_start(c)) {
    value = read_name();
  } else {
    switch (c) {
      case '%':
        Optr = p + 1;
        value = read_number(2);
        break;
      case '@':
        Optr = p + 1;
        value = read_number(8);
        break;
      case '$':
        Optr = p + 1;
        value = read_number(16);
        break;
      case '*':
        Optr = p + 1;
        value = static_cast<uint32_t>(Old_pc);
        break;
      case '\'':
        // A character constant takes the one byte after the apostrophe; no closing one is read.
        Optr = p + 1;
        if (p[1] != '\0') {
          value = static_cast<unsigned char>(p[1]);
          Optr = p + 2;
        }
        break;
      default: break;  // an empty term of value 0, left in place for the caller
    }
  }

  if (negate) value = 0u - value;
  trace("Term=%x\n", value);
  return static_cast<int32_t>(value);
}

int eval() {
  trace("Evaluating %s\n", Optr);
  Force_byte = Force_word = 0;
  if (*Optr == '<') {
    Force_byte = 1;
    ++Optr;
  } else if (*Optr == '>') {
    Force_word = 1;
    ++Optr;
  }

  uint32_t value = static_cast<uint32_t>(get_term());
  while (is_op(*Optr)) {
    const char op = *Optr++;
    value = combine(op, value, static_cast<uint32_t>(get_term()));
  }
  Result = static_cast<int32_t>(value);

  trace("Result=%x\n", value);
  trace("Force_byte=%d  Force_word=%d\n", Force_byte, Force_word);
  return 1;
}
