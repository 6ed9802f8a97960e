// symbols/as09_expression_test.cpp: as09 expressions: C precedence, unary operators, hi and lo,
// the number forms, '$' and '*' as the location, character constants, and their errors.
#include <cstdint>
#include <string>

#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "symbols/as09_expression.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

struct ValueCase {
  const char* expression;
  uint32_t value;
};

// Values as as09 1.42 computed them (dw of each expression at $0100, the statement's start).
const ValueCase VALUE_CASES[] = {
    // clang-format off
    // precedence: * / % over + - over << >> over comparisons over = != over & ^ | && ||
    {"2+3*4",            14},
    {"(2+3)*4",          20},
    {"1<<4+1",           32},
    {"7&3|8",            11},
    {"1|2^3&1",          3},
    {"2+3=5",            1},
    {"1<2=1",            1},
    {"3!=4&&0||1",       1},
    {"10-4-3",           3},
    {"100/10/5",         2},
    {"-7/2",             0xFFFFFFFD},
    {"-7%2",             0xFFFFFFFF},
    {"-16>>2",           0xFFFFFFFC},
    {"$80000000>>31",    0xFFFFFFFF},
    // unary operators
    {"!5",               0},
    {"!0",               1},
    {"~5",               0xFFFFFFFA},
    {"+5",               5},
    {"-(2+3)*2",         0xFFFFFFF6},
    // hi and lo take the whole expression after them
    {"hi $1234",         0x12},
    {"lo $1234",         0x34},
    {"hi $1234+$100",    0x13},
    {"LO($12FF+1)",      0x00},
    // ... and start again inside brackets, up to the closing one
    {"(hi($20))*256+(lo(-$1c))", 0xE4},
    {"(lo $1234)+1",     0x35},
    {"lo(hi $1234)",     0x12},
    {"(hi $1234)",       0x12},
    // numbers
    {"$1F",              0x1F},
    {"@17",              15},
    {"%101",             5},
    {"0x1F",             0x1F},
    {"0b101",            5},
    {"16#ff",            255},
    {"2#1000",           8},
    {"36#zz",            1295},
    {"7#1000",           343},
    {"5%3",              2},
    // the location counter: the statement's start
    {"$",                0x100},
    {"*",                0x100},
    {"5**",              0x500},
    {"2+*/2",            0x82},
    {"$+2",              0x102},
    // character constants
    {"'a'",              0x61},
    {"\"c\"",            0x63},
    {"'ab'",             0x6162},
    {"'\\n'",            0x0A},
    {"'\\x41'",          0x41},
    {"'\\q'",            0x71},      // an unknown escape stands for its character
    {"'\\]\\['",          0x5D5B},
    {"'a'+1",            0x62},
    {"','*4",            0xB0},
    {"' '+1",            0x21},
    {"';'",              0x3B},
    // names
    {"WORD*2",           0x2468},
    {"hi WORD",          0x12},
    // accepted where as09 reports a syntax error
    {"--5",              5},
    {"0X1f",             0x1F},
    // clang-format on
};

class As09ExpressionTest : public As09Test {
 protected:
  void SetUp() override {
    As09Test::SetUp();
    run().statement.address = 0x100;
    install(run(), "WORD", 0x1234);
  }

  // The value of the whole text, which must be read to its end.
  uint32_t value_of(const char* text) {
    const char* p = text;
    int forward_terms = 0;
    const uint32_t value = read_as09_expression(run(), p, forward_terms, false);
    EXPECT_EQ('\0', *p) << text << ": stopped at " << p;
    return value;
  }
};

TEST_F(As09ExpressionTest, ValuesMatchAs09) {
  for (const ValueCase& c : VALUE_CASES) EXPECT_EQ(c.value, value_of(c.expression)) << c.expression;
}

TEST_F(As09ExpressionTest, ReadingStopsWhereNoOperatorFollows) {
  const struct {
    const char* text;
    const char* rest;
  } cases[] = {
      // clang-format off
      {"1,x",     ",x"},
      {"1 2",     " 2"},
      {"hi $12)", ")"},
      {"1+hi 5",  " 5"},  // hi after an operator is a name, so the line has text left
      {"$12g",    "g"},
      // clang-format on
  };
  for (const auto& c : cases) {
    const char* p = c.text;
    int forward_terms = 0;
    read_as09_expression(run(), p, forward_terms, false);
    EXPECT_STREQ(c.rest, p) << c.text;
  }
}

TEST_F(As09ExpressionTest, ForwardNamesAreCountedAndCountZeroWhenAsked) {
  const char* p = "LATER+1";
  int forward_terms = 0;
  EXPECT_EQ(1u, read_as09_expression(run(), p, forward_terms, true));
  EXPECT_EQ(1, forward_terms);
}

TEST_F(As09ExpressionTest, BadTermsAreReported) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      // clang-format off
      {" dw 'abc'", "Error: A character constant holds one or two characters\n"},
      {" dw ''",    "Error: A character constant holds one or two characters\n"},
      {" dw 'a",    "Error: Missing closing quote\n"},
      {" dw 37#1",  "Error: Number base must be 2-36, not 37\n"},
      {" dw 1#1",   "Error: Number base must be 2-36, not 1\n"},
      {" dw (1+2",  "Error: Missing ')'\n"},
      {" dw 1+",    "Error: Missing term after operator\n"},
      {" dw 1+/2",  "Error: Missing term after operator\n"},
      {" dw 1 + < 2", "Error: Missing term after operator\n"},
      {" dw 1*(2|^3)", "Error: Missing term after operator\n"},
      {" dw 1==!=2", "Error: Missing term after operator\n"},
      {" dw &5",    "Error: Missing term before operator\n"},
      {" dw (>>1)", "Error: Missing term before operator\n"},
      {" dw hi <2", "Error: Missing term before operator\n"},
      {" dw -<5",   "Error: Missing term before operator\n"},
      {" dw !=5",   "Error: Missing term before operator\n"},
      {" dw 1+~/2", "Error: Missing term before operator\n"},
      // clang-format on
  };
  for (const auto& c : cases) {
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(std::string("\"test.asm\", Line 1: ") + c.message, e.err) << c.line;
  }
}

// A unary operator, '*' (the location counter) and '%' (a binary number) may follow a binary
// operator.
TEST_F(As09ExpressionTest, UnaryOperatorsFollowBinaryOnes) {
  const struct {
    const char* line;
    const char* bytes;
  } cases[] = {
      // clang-format off
      {" dw 1+-2",   "FF FF"},
      {" dw 1*+2",   "00 02"},
      {" dw 1+!0",   "00 02"},
      {" dw 1&~0",   "00 01"},
      {" dw 1+%10",  "00 03"},
      {" dw 1+*",    "01 01"},
      // clang-format on
  };
  for (const auto& c : cases) {
    move_location(run(), 0x100);
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }
}

}  // namespace
