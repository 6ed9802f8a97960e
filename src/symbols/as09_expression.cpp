// symbols/as09_expression.cpp: precedence climbing over the binary operators the classic
// syntax also has, and the terms only as09 writes: 0x, 0b, base#digits, '$' alone, 'ab'.
#include "symbols/as09_expression.hpp"

#include <string>

#include "escapes.hpp"
#include "output/listing.hpp"
#include "symbols/expression_parts.hpp"

namespace {

using namespace expression;

// How tightly each operator binds: higher first. Every level groups from the left.
int precedence(BinaryOp op) {
  switch (op) {
    // clang-format off
    case BinaryOp::multiply:
    case BinaryOp::divide:
    case BinaryOp::remainder:     return 10;
    case BinaryOp::add:
    case BinaryOp::subtract:      return 9;
    case BinaryOp::shift_left:
    case BinaryOp::shift_right:   return 8;
    case BinaryOp::less:
    case BinaryOp::greater:
    case BinaryOp::less_equal:
    case BinaryOp::greater_equal: return 7;
    case BinaryOp::equal:
    case BinaryOp::not_equal:     return 6;
    case BinaryOp::bit_and:       return 5;
    case BinaryOp::bit_xor:       return 4;
    case BinaryOp::bit_or:        return 3;
    case BinaryOp::logical_and:   return 2;
    case BinaryOp::logical_or:    return 1;
    case BinaryOp::none:          return 0;
      // clang-format on
  }
  return 0;
}

constexpr int LOWEST_PRECEDENCE = 1;
constexpr uint32_t BASE_MAX = 36;  // base#digits: digits 0-9 then a-z
constexpr uint32_t HEX = 16;

bool is_digit_of(char c, uint32_t base) {
  return DIGIT_VALUES[static_cast<unsigned char>(c)] < base;
}

// One expression's reading state.
class Reader {
 public:
  Reader(SymbolsRun& run, const char*& p, int& forward_terms, bool unknown_is_zero)
      : run_(run), p_(p), forward_terms_(forward_terms), unknown_is_zero_(unknown_is_zero) {}

  // hi and lo bind loosest of all and stand only at the start of an expression: of the operand,
  // of an indexed offset or inside '(' or '['. After an operator they are an error.
  uint32_t expression() {
    const bool hi = starts_word("hi");
    if (hi || starts_word("lo")) {
      p_ += 2;
      while (*p_ == ' ') ++p_;
      return (whole() >> (hi ? 8 : 0)) & 0xFFu;
    }
    return whole();
  }

 private:
  // True when the word (lower case) stands at p in any letter case, not followed by a name
  // character: "hi", "HI" and "hi($12)", not "high".
  bool starts_word(const char (&word)[3]) const {
    return (p_[0] | 0x20) == word[0] && (p_[1] | 0x20) == word[1] &&
           !is_name_char(static_cast<unsigned char>(p_[2]));
  }

  // An expression that stands alone or in parentheses: it may not begin with a binary operator.
  uint32_t whole() {
    expect_term_before_operator(run_, p_);
    return binary(LOWEST_PRECEDENCE);
  }

  // Operands joined by operators that bind at least as tightly as min_precedence.
  uint32_t binary(int min_precedence) {
    uint32_t value = unary();
    // Most operands are one term: what follows it cannot begin an operator.
    if (!OPERATOR_STARTS[static_cast<unsigned char>(*p_)]) [[likely]]
      return value;
    for (;;) {
      const char* after = p_;
      const BinaryOp op = read_operator(after);
      const int level = precedence(op);
      if (op == BinaryOp::none || level < min_precedence) return value;
      p_ = after;
      expect_term_after_operator(run_, p_);
      value = combine(run_, op, value, binary(level + 1));
    }
  }

  // A term with its unary operators; most have none.
  [[gnu::always_inline]] uint32_t unary() {
    if (!is_unary_operator(*p_)) [[likely]]
      return term();
    return prefixed();
  }

  static bool is_unary_operator(char c) { return c == '+' || c == '-' || c == '!' || c == '~'; }

  // A unary operator is no term: a binary operator after one has none before it. The '!' of
  // "!=" where a term should be was reported as that operator already.
  [[gnu::noinline]] uint32_t prefixed() {
    const char op = *p_++;
    if (op != '!' || *p_ != '=') expect_term_before_operator(run_, p_);
    switch (op) {
      case '+': return unary();
      case '-': return 0u - unary();
      case '!': return unary() == 0 ? 1u : 0u;
      default: return ~unary();
    }
  }

  [[gnu::always_inline]] uint32_t term() {
    const char c = *p_;
    if (is_digit(static_cast<unsigned char>(c))) return number();
    if (is_name_start(static_cast<unsigned char>(c)))
      return read_name(run_, p_, forward_terms_, unknown_is_zero_);
    switch (c) {
      case '$':
        // '$' before a hex digit begins a number; alone it is the location counter.
        if (is_digit_of(p_[1], HEX)) return read_number(++p_, HEX);
        ++p_;
        return read_location(run_, forward_terms_);
      case '*': ++p_; return read_location(run_, forward_terms_);
      case '@': return read_number(++p_, 8);
      case '%': return read_number(++p_, 2);
      case '\'':
      case '"': return character_constant();
      case '(': return group();
      default: return 0;  // an empty term, left for the caller
    }
  }

  // Decimal, 0x hex, 0b binary, or base#digits with the base in decimal.
  uint32_t number() {
    if (p_[0] == '0' && (p_[1] | 0x20) == 'x' && is_digit_of(p_[2], HEX))
      return read_number(p_ += 2, HEX);
    if (p_[0] == '0' && (p_[1] | 0x20) == 'b' && is_digit_of(p_[2], 2))
      return read_number(p_ += 2, 2);
    const uint32_t value = read_number(p_, 10);
    if (*p_ != '#') return value;
    if (value < 2 || value > BASE_MAX) {
      error(run_, "Number base must be 2-36, not %u", value);
      read_number(++p_, BASE_MAX);  // the digits go with the number
      return 0;
    }
    return read_number(++p_, value);
  }

  // 'c' or "c" is the character's byte, 'ab' the two bytes as a word, the first one high.
  uint32_t character_constant() {
    std::string text;
    if (!read_quoted_text(run_, p_, text)) return 0;
    if (text.empty() || text.size() > 2) {
      error(run_, "A character constant holds one or two characters");
      return 0;
    }
    uint32_t value = 0;
    for (const char c : text) value = value << 8 | static_cast<unsigned char>(c);
    return value;
  }

  uint32_t group() {
    ++p_;
    const uint32_t value = expression();
    if (*p_ == ')')
      ++p_;
    else
      error(run_, "Missing ')'");
    return value;
  }

  SymbolsRun& run_;
  const char*& p_;
  int& forward_terms_;
  bool unknown_is_zero_;
};

}  // namespace

uint32_t read_as09_expression(SymbolsRun& run, const char*& p, int& forward_terms,
                              bool unknown_is_zero) {
  return Reader(run, p, forward_terms, unknown_is_zero).expression();
}
