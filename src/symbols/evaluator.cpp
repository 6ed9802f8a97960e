// symbols/evaluator.cpp: expressions, read strictly left to right without precedence.
// Values are computed as unsigned 32-bit numbers, so every operation wraps modulo 2^32.
#include "symbols/evaluator.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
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

// Reads the digits of base at p; none at all gives 0.
uint32_t read_number(const char*& p, uint32_t base) {
  uint32_t value = 0;
  for (uint32_t digit; (digit = DIGIT_VALUES[static_cast<unsigned char>(*p)]) < base; ++p)
    value = value * base + digit;
  return value;
}

// Reads the name at p and returns its value (0 while undefined). A name that is not yet
// defined in pass 1 is a forward reference: it is recorded, so that pass 2 knows the same
// line for one although the name is defined by then, and both passes choose the same form.
uint32_t read_name(const char*& p, int& forward_terms) {
  const char* const start = p;
  while (is_name_char(static_cast<unsigned char>(*p))) ++p;
  const std::string_view name(start, static_cast<std::size_t>(p - start));

  const FoundSymbol found = resolve_symbol(name);
  if (found) {
    // Only the cross-reference report reads the uses; its flag is final once pass 1 is over.
    if (Pass == 2 && g_options.xref) add_reference(found.node);
  } else if (Pass == 1) {
    fwdmark();
    ++forward_terms;
  }
  if (Pass == 2 && at_next_forward_record()) {
    ++forward_terms;
    fwdnext();
  }
  return static_cast<uint32_t>(found.value);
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

// The binary operators, applied strictly from left to right.
enum class BinaryOp : uint8_t {
  none,
  add,
  subtract,
  multiply,
  divide,
  remainder,
  bit_and,
  bit_or,
  bit_xor,
  shift_left,
  shift_right,
  less,
  greater,
  less_equal,
  greater_equal,
  equal,
  not_equal,
  logical_and,
  logical_or,
};

// The bytes that can begin a binary operator. Most terms end at a comma or the operand's end,
// which one load rules out.
constexpr std::array<bool, 256> OPERATOR_STARTS = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view("+-*/%^&|<>=!")) table[c] = true;
  return table;
}();

// Reads the binary operator at p and steps over it; BinaryOp::none (p unmoved) when none stands
// there. A two-character operator is read whole: "<<" is not '<' twice.
[[gnu::always_inline]] inline BinaryOp read_operator(const char*& p) {
  if (!OPERATOR_STARTS[static_cast<unsigned char>(p[0])]) [[likely]]
    return BinaryOp::none;
  const char next = p[1];
  BinaryOp op = BinaryOp::none;
  int length = 1;
  switch (p[0]) {
    case '+': op = BinaryOp::add; break;
    case '-': op = BinaryOp::subtract; break;
    case '*': op = BinaryOp::multiply; break;
    case '/': op = BinaryOp::divide; break;
    case '%': op = BinaryOp::remainder; break;
    case '^': op = BinaryOp::bit_xor; break;
    case '&':
      op = next == '&' ? BinaryOp::logical_and : BinaryOp::bit_and;
      length = next == '&' ? 2 : 1;
      break;
    case '|':
      op = next == '|' ? BinaryOp::logical_or : BinaryOp::bit_or;
      length = next == '|' ? 2 : 1;
      break;
    case '<':
      op = next == '<' ? BinaryOp::shift_left : next == '=' ? BinaryOp::less_equal : BinaryOp::less;
      length = next == '<' || next == '=' ? 2 : 1;
      break;
    case '>':
      op = next == '>'   ? BinaryOp::shift_right
           : next == '=' ? BinaryOp::greater_equal
                         : BinaryOp::greater;
      length = next == '>' || next == '=' ? 2 : 1;
      break;
    case '=':
      op = BinaryOp::equal;
      length = next == '=' ? 2 : 1;
      break;
    case '!':
      if (next != '=') return BinaryOp::none;
      op = BinaryOp::not_equal;
      length = 2;
      break;
    default: return BinaryOp::none;
  }
  p += length;
  return op;
}

// Returns value op term. Comparisons are signed and give 1 or 0. >> is arithmetic, as in as09;
// a shift by 32 or more leaves nothing but the sign.
uint32_t combine(BinaryOp op, uint32_t value, uint32_t term) {
  const auto a = static_cast<int32_t>(value);
  const auto b = static_cast<int32_t>(term);
  switch (op) {
    case BinaryOp::add: return value + term;
    case BinaryOp::subtract: return value - term;
    case BinaryOp::multiply: return value * term;
    case BinaryOp::divide: return divide(value, term, false);
    case BinaryOp::remainder: return divide(value, term, true);
    case BinaryOp::bit_and: return value & term;
    case BinaryOp::bit_or: return value | term;
    case BinaryOp::bit_xor: return value ^ term;
    case BinaryOp::shift_left: return term >= 32 ? 0 : value << term;
    case BinaryOp::shift_right: return static_cast<uint32_t>(a >> (term >= 31 ? 31 : term));
    case BinaryOp::less: return a < b;
    case BinaryOp::greater: return a > b;
    case BinaryOp::less_equal: return a <= b;
    case BinaryOp::greater_equal: return a >= b;
    case BinaryOp::equal: return value == term;
    case BinaryOp::not_equal: return value != term;
    case BinaryOp::logical_and: return value != 0 && term != 0;
    case BinaryOp::logical_or: return value != 0 || term != 0;
    case BinaryOp::none: break;
  }
  return value;
}

// Characters after an operator where no term can begin: the end of the operand, a blank, a
// list comma, a comment and a closing parenthesis.
bool ends_operand(char c) {
  return c == '\0' || c == ' ' || c == '\t' || c == ',' || c == ';' || c == ')';
}

[[gnu::always_inline]] inline uint32_t read_term(const char*& p, int& forward_terms);

// Reads terms joined by operators, left to right, and returns the value. Inlined into eval(),
// which every operand passes through; a group reads its own chain out of line.
[[gnu::always_inline]] inline uint32_t read_chain(const char*& p, int& forward_terms) {
  uint32_t value = read_term(p, forward_terms);
  for (BinaryOp op; (op = read_operator(p)) != BinaryOp::none;) {
    if (ends_operand(*p)) [[unlikely]]
      error("Missing term after operator");
    value = combine(op, value, read_term(p, forward_terms));
  }
  return value;
}

// A group at p: '(', a chain of its own, ')'.
[[gnu::noinline]] uint32_t read_group(const char*& p, int& forward_terms) {
  const uint32_t value = read_chain(++p, forward_terms);
  if (*p == ')')
    ++p;
  else
    error("Missing ')'");
  return value;
}

// Returns the value of one term at p (unary minus applied) and steps over it. A term that
// cannot be read is an empty term of value 0, left in place for the caller.
inline uint32_t read_term(const char*& p, int& forward_terms) {
  const bool negate = *p == '-';
  if (negate) ++p;
  while (*p == '#') ++p;

  const int c = static_cast<unsigned char>(*p);
  uint32_t value = 0;
  if (is_digit(c)) {
    value = read_number(p, 10);
  } else if (is_name_start(c)) {
    value = read_name(p, forward_terms);
  } else {
    switch (c) {
      case '%': value = read_number(++p, 2); break;
      case '@': value = read_number(++p, 8); break;
      case '$': value = read_number(++p, 16); break;
      case '*':
        ++p;
        value = static_cast<uint32_t>(Old_pc);
        break;
      case '\'':
        // A character constant takes the one byte after the apostrophe; no closing one is read.
        ++p;
        if (*p != '\0') value = static_cast<unsigned char>(*p++);
        break;
      case '(': value = read_group(p, forward_terms); break;
      default: break;
    }
  }

  if (negate) value = 0u - value;
  trace("Term=%x\n", value);
  return value;
}

}  // namespace

Value eval(const char*& text) {
  trace("Evaluating %s\n", text);
  const char* p = text;
  Value result;
  bool forced_byte = false, forced_word = false;
  if (*p == '<') {
    forced_byte = true;
    ++p;
  } else if (*p == '>') {
    forced_word = true;
    ++p;
  }

  int forward_terms = 0;
  const uint32_t value = read_chain(p, forward_terms);
  if (*p == ')') {
    error("Missing '('");
    ++p;
  }
  text = p;
  result.value = static_cast<int32_t>(value);
  result.forward_terms = forward_terms;
  if (result.forward()) mark_statement_forward();
  // '<' wins over a forward reference; '>' and a forward reference both ask for a word.
  if (forced_byte)
    result.size = SizeChoice::byte;
  else if (forced_word || result.forward())
    result.size = SizeChoice::word;

  trace("Result=%x\n", value);
  // The trace counts the word requests: '>' and each forward term, unless '<' came first.
  trace("Force_byte=%d  Force_word=%d\n", forced_byte ? 1 : 0,
        (forced_word ? 1 : 0) + (forced_byte ? 0 : forward_terms));
  return result;
}
