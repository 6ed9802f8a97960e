// symbols/evaluator.cpp: eval(), and the classic expressions, read strictly left to right
// without precedence. Values are unsigned 32-bit numbers: every operation wraps modulo 2^32.
#include "symbols/evaluator.hpp"

#include <cstdint>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/as09_expression.hpp"
#include "symbols/expression_parts.hpp"

namespace {

using namespace expression;

[[gnu::always_inline]] inline uint32_t read_term(SymbolsRun& run, const char*& p,
                                                 int& forward_terms);

// Reads terms joined by operators, left to right, and returns the value. Inlined into eval(),
// which every operand passes through; a group reads its own chain out of line.
[[gnu::always_inline]] inline uint32_t read_chain(SymbolsRun& run, const char*& p,
                                                  int& forward_terms) {
  expect_term_before_operator(run, p);
  uint32_t value = read_term(run, p, forward_terms);
  for (BinaryOp op; (op = read_operator(p)) != BinaryOp::none;) {
    expect_term_after_operator(run, p);
    value = combine(run, op, value, read_term(run, p, forward_terms));
  }
  return value;
}

// A group at p: '(', a chain of its own, ')'.
[[gnu::noinline]] uint32_t read_group(SymbolsRun& run, const char*& p, int& forward_terms) {
  const uint32_t value = read_chain(run, ++p, forward_terms);
  if (*p == ')')
    ++p;
  else
    error(run, "Missing ')'");
  return value;
}

// Returns the value of one term at p (unary minus applied) and steps over it. A term that
// cannot be read is an empty term of value 0, left in place for the caller.
inline uint32_t read_term(SymbolsRun& run, const char*& p, int& forward_terms) {
  const char* const start = p;
  const bool negate = *p == '-';
  if (negate) ++p;
  while (*p == '#') ++p;
  // A sign or '#' is no term: a binary operator after one has none before it.
  if (p != start) expect_term_before_operator(run, p);

  const int c = static_cast<unsigned char>(*p);
  uint32_t value = 0;
  if (is_digit(c)) {
    value = read_number(p, 10);
  } else if (is_name_start(c)) {
    value = read_name(run, p, forward_terms);
  } else {
    switch (c) {
      case '%': value = read_number(++p, 2); break;
      case '@': value = read_number(++p, 8); break;
      case '$': value = read_number(++p, 16); break;
      case '*':
        ++p;
        value = read_location(run, forward_terms);
        break;
      case '\'':
        // A character constant takes the one byte after the apostrophe; no closing one is read.
        ++p;
        if (*p != '\0') value = static_cast<unsigned char>(*p++);
        break;
      case '(': value = read_group(run, p, forward_terms); break;
      default: break;
    }
  }

  if (negate) value = 0u - value;
  trace(run, "Term=%x\n", value);
  return value;
}

}  // namespace

Value eval(SymbolsRun& run, const char*& text, UnknownName unknown) {
  trace(run, "Evaluating %s\n", text);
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
  const bool precedence = line_rules(run).expressions == ExpressionReader::precedence;
  // as09 also takes the doubled marks, "<<" as '<' and ">>" as '>'.
  if (precedence && (forced_byte || forced_word) && *p == p[-1]) ++p;

  int forward_terms = 0;
  const uint32_t value =
      precedence ? read_as09_expression(run, p, forward_terms, unknown == UnknownName::zero)
                 : read_chain(run, p, forward_terms);
  if (*p == ')') {
    error(run, "Missing '('");
    ++p;
  }
  text = p;
  result.value = static_cast<int32_t>(value);
  result.forward_terms = forward_terms;
  if (result.forward()) mark_statement_forward(run);
  // '<' wins over a forward reference; '>' and a forward reference both ask for a word.
  if (forced_byte)
    result.size = SizeChoice::byte;
  else if (forced_word || result.forward())
    result.size = SizeChoice::word;

  trace(run, "Result=%x\n", value);
  // The trace counts the word requests: '>' and each forward term, unless '<' came first.
  trace(run, "Force_byte=%d  Force_word=%d\n", forced_byte ? 1 : 0,
        (forced_word ? 1 : 0) + (forced_byte ? 0 : forward_terms));
  return result;
}
