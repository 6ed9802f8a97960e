// symbols/expression_parts.hpp: the pieces both expression syntaxes are built from: digits,
// names and their forward references, and the binary operators with their 32-bit arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace expression {

// The value of each byte as a digit: 0-9, then a-z and A-Z as 10-35; NO_DIGIT for every other
// byte. A digit at or above the base ends a number, so base 16 stops at 'g'.
constexpr uint8_t NO_DIGIT = 0xFF;
constexpr std::array<uint8_t, 256> DIGIT_VALUES = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (is_digit(c))
      table[c] = static_cast<uint8_t>(c - '0');
    else if (c >= 'a' && c <= 'z')
      table[c] = static_cast<uint8_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z')
      table[c] = static_cast<uint8_t>(c - 'A' + 10);
    else
      table[c] = NO_DIGIT;
  }
  return table;
}();

// Reads the digits of base at p; none at all gives 0.
[[gnu::always_inline]] inline uint32_t read_number(const char*& p, uint32_t base) {
  uint32_t value = 0;
  for (uint32_t digit; (digit = DIGIT_VALUES[static_cast<unsigned char>(*p)]) < base; ++p)
    value = value * base + digit;
  return value;
}

// Reads the name at p and returns its value (0 while undefined). A name that is not yet
// defined in pass 1 is a forward reference: it is recorded, so that pass 2 knows the same
// line for one although the name is defined by then, and both passes choose the same form.
// With unknown_is_zero (an as09 if), such a name counts 0 in pass 2 as well, and a name never
// defined is no error.
[[gnu::always_inline]] inline uint32_t read_name(SymbolsRun& run, const char*& p,
                                                 int& forward_terms, bool unknown_is_zero = false) {
  const char* const start = p;
  while (is_name_char(static_cast<unsigned char>(*p))) ++p;
  const std::string_view name(start, static_cast<std::size_t>(p - start));

  const FoundSymbol found = unknown_is_zero ? find_symbol(run, name) : resolve_symbol(run, name);
  if (found) {
    // Only the cross-reference report reads the uses; its flag is final once pass 1 is over.
    if (run.pass == 2 && run.options.xref) add_reference(run, found.node);
    // A label of a block has no address before the block is placed: pass 1 takes it as a
    // forward reference wherever it is used.
    if (has_placed_blocks(run) && found.node->block != 0) [[unlikely]] {
      note_placed_term(run, found.node->block);
      if (run.pass == 1) {
        fwdmark(run);
        ++forward_terms;
      }
    }
  } else if (run.pass == 1) {
    fwdmark(run);
    ++forward_terms;
  }
  if (run.pass == 2 && at_next_forward_record(run)) {
    ++forward_terms;
    fwdnext(run);
    if (unknown_is_zero) return 0;
  }
  return static_cast<uint32_t>(found.value);
}

// '*' (as09 also '$'): the location of the statement. In a block it is not known before the
// block is placed, so pass 1 takes it as a forward reference and pass 2 replays that record.
inline uint32_t read_location(SymbolsRun& run, int& forward_terms) {
  const auto location = static_cast<uint32_t>(run.statement.address);
  if (!in_placed_block(run)) [[likely]]
    return location;
  note_placed_term(run, run.placement.open + 1);
  if (run.pass == 1) {
    fwdmark(run);
    ++forward_terms;
  } else if (at_next_forward_record(run)) {
    ++forward_terms;
    fwdnext(run);
  }
  return location;
}

// Quotient (or remainder) truncated toward zero. A zero divisor gives 0: in pass 1 it is
// often a name defined further down, so only pass 2 reports it.
inline uint32_t divide(SymbolsRun& run, uint32_t dividend, uint32_t divisor, bool remainder) {
  if (divisor == 0) {
    if (run.pass == 2) error(run, "Division by zero");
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
inline uint32_t combine(SymbolsRun& run, BinaryOp op, uint32_t value, uint32_t term) {
  const auto a = static_cast<int32_t>(value);
  const auto b = static_cast<int32_t>(term);
  switch (op) {
    case BinaryOp::add: return value + term;
    case BinaryOp::subtract: return value - term;
    case BinaryOp::multiply: return value * term;
    case BinaryOp::divide: return divide(run, value, term, false);
    case BinaryOp::remainder: return divide(run, value, term, true);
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
inline bool ends_operand(char c) {
  return c == '\0' || c == ' ' || c == '\t' || c == ',' || c == ';' || c == ')';
}

// True when a binary operator that cannot begin a term stands at p. '-' and '+' are also signs,
// '*' and '%' also the location counter and a binary number, so only the others count: '/',
// '&', '|', '^', '<', '>', '=' and "!=".
inline bool operator_without_term(const char* p) {
  const char c = *p;
  if (c == '-' || c == '+' || c == '*' || c == '%') return false;
  return read_operator(p) != BinaryOp::none;
}

// Where a term must follow a binary operator: nothing there, or another operator, is an error.
inline void expect_term_after_operator(SymbolsRun& run, const char* p) {
  if (ends_operand(*p) || operator_without_term(p)) error(run, "Missing term after operator");
}

// Where an expression begins: a binary operator there has no term before it.
inline void expect_term_before_operator(SymbolsRun& run, const char* p) {
  if (operator_without_term(p)) error(run, "Missing term before operator");
}

}  // namespace expression
