// symbols/evaluator_test.cpp: expressions, their size forcing and the forward-reference protocol.
// eval() is driven directly on the operand field; forward references go through a real work file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "front/line_reader.hpp"
#include "options.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/forward_refs.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"
#include "work_file.hpp"

namespace {

// What one call of eval() left behind.
struct Evaluated {
  int32_t result;
  int force_byte;
  int force_word;
  std::string rest;  // the operand from where the scan stopped
  std::string err;
};

struct ValueCase {
  const char* operand;
  int32_t result;
  const char* rest;
};

class EvaluatorTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    run().command.files = {"rom.vec", "test.asm", "other.asm"};
    run().command.patch_file_count = 2;
    run().position.file_number = 1;
    run().position.line_number = 1;
    run().statement.address = 0x1000;
  }

  Evaluated evaluate(const char* operand) {
    std::strcpy(run().fields.operand, operand);
    const char* at = run().fields.operand;
    testing::internal::CaptureStderr();
    const Value value = eval(run(), at);
    // The size the expression asks for, counted as the assembler's trace shows it: '<', and
    // '>' plus one for each forward term unless '<' came first.
    const int force_byte = value.size == SizeChoice::byte ? 1 : 0;
    const int force_word = force_byte != 0 ? 0 : (operand[0] == '>' ? 1 : 0) + value.forward_terms;
    Evaluated out{value.value, force_byte, force_word, at, ""};
    out.err = testing::internal::GetCapturedStderr();
    return out;
  }

  // Evaluates c.operand and checks its value and where the scan stopped; returns the rest.
  Evaluated expect_value(const ValueCase& c) {
    const Evaluated e = evaluate(c.operand);
    EXPECT_EQ(c.result, e.result) << c.operand;
    EXPECT_EQ(c.rest, e.rest) << c.operand;
    return e;
  }

  // The records of the work file, as (file, line) pairs, once those held in memory are written.
  std::vector<std::pair<int32_t, int32_t>> records() {
    flush_forward_refs(run());
    const std::string bytes = read_file(WORK_FILE_NAME);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
      int32_t file = 0, line = 0;
      std::memcpy(&file, bytes.data() + at, 4);
      std::memcpy(&line, bytes.data() + at + 4, 4);
      out.emplace_back(file, line);
    }
    return out;
  }

  // Ends pass 1 and starts pass 2 on the records written so far.
  void start_pass_two() {
    run().pass = 2;
    rewind_forward_refs(run());
  }
};

using Records = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(EvaluatorTest, Terms) {
  const ValueCase cases[] = {
      // clang-format off
      // operand        result       rest
      {"$FF",           255,         ""},
      {"$ff",           255,         ""},
      {"$aBcD",         0xABCD,      ""},
      {"%1010",         10,          ""},
      {"@17",           15,          ""},
      {"255",           255,         ""},
      {"007",           7,           ""},
      {"'A",            65,          ""},
      {"'A'",           65,          "'"},      // no closing apostrophe is consumed
      {"'",             0,           ""},       // nothing after the apostrophe
      {"' ",            32,          ""},
      {"'\xFF",         255,         ""},       // a byte, never negative
      {"*",             0x1000,      ""},
      {"$",             0,           ""},       // a prefix without digits
      {"$g",            0,           "g"},
      {"%2",            0,           "2"},
      {"@8",            0,           "8"},
      {"12ab",          12,          "ab"},
      {"#5",            5,           ""},
      {"##5",           5,           ""},
      {"-#5",           -5,          ""},
      {"-5",            -5,          ""},
      {"-$10",          -16,         ""},
      {"",              0,           ""},
      {",x",            0,           ",x"},     // an empty term stays in place
      {"(5)",           5,           ""},       // a group
      {"-(5)",          -5,          ""},
      // clang-format on
  };
  for (const ValueCase& c : cases) {
    const Evaluated e = expect_value(c);
    EXPECT_EQ("", e.err) << c.operand;
  }
}

TEST_F(EvaluatorTest, OperatorsWithoutPrecedence) {
  const ValueCase cases[] = {
      // clang-format off
      // operand          result          rest
      {"2+3*4",           20,             ""},
      {"10-2-3",          5,              ""},
      {"5%3",             2,              ""},
      {"5%%11",           2,              ""},   // 5 modulo binary 11
      {"**2",             0x2000,         ""},   // location counter times 2
      {"*-2",             0xFFE,          ""},
      {"12&10",           8,              ""},
      {"12|3",            15,             ""},
      {"12^10",           6,              ""},
      {"-7/2",            -3,             ""},   // truncated toward zero
      {"-7%2",            -1,             ""},   // sign of the dividend
      {"7%-2",            1,              ""},
      {"+5",              5,              ""},   // empty first term
      {"&5",              0,              ""},
      {"--5",             -5,             ""},   // negated empty term, then subtraction
      {"1 + 2",           1,              " + 2"},
      {"3,y",             3,              ",y"},
      {"$10]",            16,             "]"},
      {"1+2;comment",     3,              ";comment"},
      // clang-format on
  };
  for (const ValueCase& c : cases) expect_value(c);
}

TEST_F(EvaluatorTest, ArithmeticWrapsAround) {
  const ValueCase cases[] = {
      // clang-format off
      // operand                result          rest
      {"4294967296",            0,              ""},
      {"4294967295",            -1,             ""},
      {"99999999999999999999",  1661992959,     ""},   // 10^20 - 1 modulo 2^32
      {"$123456789",            0x23456789,     ""},
      {"2147483647+1",          INT32_MIN,      ""},
      {"-2147483648-1",         INT32_MAX,      ""},
      {"-2147483648",           INT32_MIN,      ""},
      {"-2147483648/-1",        INT32_MIN,      ""},
      {"-2147483648%-1",        0,              ""},
      {"$10000*$10000",         0,              ""},
      {"65537*65537",           131073,         ""},
      // clang-format on
  };
  for (const ValueCase& c : cases) expect_value(c);
}

TEST_F(EvaluatorTest, SizePrefixes) {
  struct Case {
    const char* operand;
    int32_t result;
    int force_byte;
    int force_word;
    const char* rest;
    const char* message;  // the error, if any
  };
  const Case cases[] = {
      // clang-format off
      // operand  result  byte  word  rest  message
      {"<5",      5,      1,    0,    "",   nullptr},
      {">5",      5,      0,    1,    "",   nullptr},
      {"5",       5,      0,    0,    "",   nullptr},
      // A sign is no term either.
      {"-<5",     1,      0,    0,    "",   "Missing term before operator"},
      // One prefix only: a second '<' or '>' is an operator with no term before it, and one
      // after an operator has no term after that.
      {"<<5",     1,      1,    0,    "",   "Missing term before operator"},
      {"<>5",     0,      1,    0,    "",   "Missing term before operator"},
      {"5+<1",    0,      0,    0,    "",   "Missing term after operator"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const Evaluated e = evaluate(c.operand);
    EXPECT_EQ(c.result, e.result) << c.operand;
    EXPECT_EQ(c.force_byte, e.force_byte) << c.operand;
    EXPECT_EQ(c.force_word, e.force_word) << c.operand;
    EXPECT_EQ(c.rest, e.rest) << c.operand;
    const std::string expected =
        c.message ? std::string("\"test.asm\", Line 1: Error: ") + c.message + "\n" : "";
    EXPECT_EQ(expected, e.err) << c.operand;
  }
}

// After a term, the shift, comparison and logical operators too, still strictly from left to
// right; a comparison gives 1 or 0, compared as signed 32-bit values.
TEST_F(EvaluatorTest, ComparisonShiftAndLogicalOperators) {
  const ValueCase cases[] = {
      // clang-format off
      // operand          result          rest
      {"1<<4",            16,             ""},
      {"$1234>>8",        0x12,           ""},
      {"1<<32",           0,              ""},   // shifted out
      {"1<<31",           INT32_MIN,      ""},
      {"-16>>2",          -4,             ""},   // arithmetic, as in as09
      {"-8>>40",          -1,             ""},
      {"$40000000>>40",   0,              ""},
      {"3<4",             1,              ""},
      {"4<3",             0,              ""},
      {"-1<0",            1,              ""},   // signed
      {"3>4",             0,              ""},
      {"4<=4",            1,              ""},
      {"5>=6",            0,              ""},
      {"3=3",             1,              ""},
      {"3==4",            0,              ""},
      {"3!=4",            1,              ""},
      {"2&&3",            1,              ""},
      {"2&&0",            0,              ""},
      {"0||7",            1,              ""},
      {"0||0",            0,              ""},
      {"6&3",             2,              ""},   // one & is still bitwise
      {"1+2<4",           1,              ""},   // (1+2) < 4
      {"*<=$7F00",        1,              ""},   // the location counter $1000
      {"$C880>>8",        0xC8,           ""},
      {"5!4",             5,              "!4"}, // '!' alone is no operator
      // clang-format on
  };
  for (const ValueCase& c : cases) {
    const Evaluated e = expect_value(c);
    EXPECT_EQ("", e.err) << c.operand;
  }
}

// Parentheses group a chain of their own; an unmatched one is an error.
TEST_F(EvaluatorTest, Parentheses) {
  const ValueCase cases[] = {
      // clang-format off
      // operand          result          rest
      {"2+(3*4)",         14,             ""},
      {"(2+3)*4",         20,             ""},
      {"((1))",           1,              ""},
      {"-(2-5)",          3,              ""},
      {"(1<<8)|(2)",      0x102,          ""},
      {"(5),x",           5,              ",x"},
      // clang-format on
  };
  for (const ValueCase& c : cases) {
    const Evaluated e = expect_value(c);
    EXPECT_EQ("", e.err) << c.operand;
  }
  const struct {
    const char* operand;
    int32_t result;
    const char* message;
  } errors[] = {
      {"(5", 5, "Missing ')'"},
      {"(1+(2)", 3, "Missing ')'"},
      {"5)", 5, "Missing '('"},
  };
  for (const auto& c : errors) {
    const Evaluated e = evaluate(c.operand);
    EXPECT_EQ(c.result, e.result) << c.operand;
    EXPECT_EQ("", e.rest) << c.operand;
    EXPECT_EQ(std::string("\"test.asm\", Line 1: Error: ") + c.message + "\n", e.err) << c.operand;
  }
}

// An operator followed by nothing that can start a term is an error, so that "lda #5+" cannot
// pass for "lda #5"; a leading operator still works on an empty first term.
TEST_F(EvaluatorTest, MissingTermAfterOperator) {
  const ValueCase cases[] = {
      // clang-format off
      // operand          result          rest
      {"5-",              5,              ""},
      {"5+ ",             5,              " "},
      {"5*,x",            0,              ",x"},
      {"1<<;c",           1,              ";c"},
      {"(2+)",            2,              ""},
      {"3==",             0,              ""},
      // clang-format on
  };
  for (const ValueCase& c : cases) {
    const Evaluated e = expect_value(c);
    EXPECT_EQ("\"test.asm\", Line 1: Error: Missing term after operator\n", e.err) << c.operand;
  }
  EXPECT_EQ("", evaluate("+5").err);
  EXPECT_EQ(-5, evaluate("--5").result);
}

// A binary operator must stand between two terms. After an operator, only what can begin a
// term may follow: a sign ('-', '+'), '#', '*' (the location counter), '%' (a binary number) or
// a term itself; an expression, or a group, may not begin with one.
TEST_F(EvaluatorTest, OperatorWithoutItsTerms) {
  const struct {
    const char* operand;
    const char* message;
  } errors[] = {
      // clang-format off
      {"1+/2",     "Missing term after operator"},
      {"1+<2",     "Missing term after operator"},
      {"1*&2",     "Missing term after operator"},
      {"1<<|2",    "Missing term after operator"},
      {"1-!=2",    "Missing term after operator"},
      {"2*(1+=3)", "Missing term after operator"},
      {"&5",       "Missing term before operator"},
      {"/2",       "Missing term before operator"},
      {"==1",      "Missing term before operator"},
      {"3+(^1)",   "Missing term before operator"},
      {"-&5",      "Missing term before operator"},
      {"2*-/3",    "Missing term before operator"},
      {"1+#|2",    "Missing term before operator"},
      // clang-format on
  };
  for (const auto& c : errors)
    EXPECT_EQ(std::string("\"test.asm\", Line 1: Error: ") + c.message + "\n",
              evaluate(c.operand).err)
        << c.operand;
  const ValueCase fine[] = {
      // clang-format off
      // operand          result          rest
      {"1+-2",            -1,             ""},
      {"1++2",            3,              ""},
      {"2*#3",            6,              ""},
      {"1+%11",           4,              ""},
      {"-2+*",            0xFFE,          ""},
      // clang-format on
  };
  for (const ValueCase& c : fine) EXPECT_EQ("", expect_value(c).err) << c.operand;
}

TEST_F(EvaluatorTest, DivisionByZeroIsSilentInPassOne) {
  open_forward_refs(run());
  for (const char* operand : {"10/0", "10%0", "10/later"}) {
    const Evaluated e = evaluate(operand);
    EXPECT_EQ(0, e.result) << operand;
    EXPECT_EQ("", e.err) << operand;
  }
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(EvaluatorTest, DivisionByZeroIsAnErrorInPassTwo) {
  run().pass = 2;
  for (const char* operand : {"10/0", "10%0"}) {
    const Evaluated e = evaluate(operand);
    EXPECT_EQ(0, e.result) << operand;
    EXPECT_EQ("\"test.asm\", Line 1: Error: Division by zero\n", e.err) << operand;
  }
  EXPECT_EQ(2, error_count(run()));
  EXPECT_EQ(7, evaluate("10/0+7").result);  // the expression goes on
}

TEST_F(EvaluatorTest, NamesAndTheirCharacters) {
  install(run(), "a$b", 7);
  install(run(), "a", 1);
  install(run(), "Loop", 0x100);
  install(run(), "loop", 0x200);
  install(run(), "_x.y", 3);
  install(run(), ".z9", 4);
  const ValueCase cases[] = {
      // clang-format off
      // operand        result   rest
      {"a$b",           7,       ""},
      {"a$b+1",         8,       ""},
      {"$b",            11,      ""},    // '$' first is always hexadecimal
      {"Loop+loop",     0x300,   ""},
      {"_x.y*.z9",      12,      ""},
      {"-a",            -1,      ""},
      {"#a",            1,       ""},
      {"a,x",           1,       ",x"},
      {"a+a",           2,       ""},
      // clang-format on
  };
  for (const ValueCase& c : cases) {
    const Evaluated e = expect_value(c);
    EXPECT_EQ(0, e.force_word) << c.operand;
  }
}

TEST_F(EvaluatorTest, PassTwoRecordsEachUseOfAName) {
  run().options.xref = 1;
  install(run(), "used", 5);
  install(run(), "idle", 6);
  run().pass = 2;
  open_forward_refs(run());
  rewind_forward_refs(run());
  run().position.line_number = 12;
  evaluate("used+used");
  run().position.line_number = 14;
  evaluate("used");
  EXPECT_EQ((std::vector<int32_t>{1, 12, 12, 14}),
            symbol_references(run(), *find_symbol(run(), "used").node));
  EXPECT_EQ(std::vector<int32_t>{1}, symbol_references(run(), *find_symbol(run(), "idle").node));
}

// Only the cross-reference report reads the uses: without it none is kept.
TEST_F(EvaluatorTest, NoCrossReferenceKeepsNoUse) {
  run().options.xref = 0;
  install(run(), "used", 5);
  run().pass = 2;
  open_forward_refs(run());
  rewind_forward_refs(run());
  run().position.line_number = 12;
  EXPECT_EQ(5, evaluate("used").result);
  EXPECT_TRUE(run().symbols.uses.empty());
}

TEST_F(EvaluatorTest, PassOneRecordsNoUse) {
  install(run(), "used", 5);
  open_forward_refs(run());
  evaluate("used");
  EXPECT_EQ(std::vector<int32_t>{1}, symbol_references(run(), *find_symbol(run(), "used").node));
}

TEST_F(EvaluatorTest, PassTwoReportsUndefinedNamesAndCountsZero) {
  install(run(), "known", 5);
  run().pass = 2;
  open_forward_refs(run());
  rewind_forward_refs(run());
  const Evaluated e = evaluate("known+nowhere+1");
  EXPECT_EQ(6, e.result);
  EXPECT_EQ("\"test.asm\", Line 1: Error: symbol Undefined on pass 2 - nowhere\n", e.err);
  EXPECT_EQ(1, error_count(run()));
}

TEST_F(EvaluatorTest, DebugModeTraces) {
  install(run(), "val", 0x20);
  run().options.debug = 1;
  const Evaluated e = evaluate("-val+$10 rest");
  EXPECT_EQ(
      "Evaluating -val+$10 rest\n"
      "Term=ffffffe0\n"
      "Term=10\n"
      "Result=fffffff0\n"
      "Force_byte=0  Force_word=0\n",
      e.err);
}

// ---------------------------------------------------------------- forward references

TEST_F(EvaluatorTest, PassOneRecordsEveryUndefinedNameTerm) {
  install(run(), "known", 5);
  open_forward_refs(run());
  run().position.line_number = 3;
  Evaluated e = evaluate("later");
  EXPECT_EQ(0, e.result);
  EXPECT_EQ(1, e.force_word);
  run().position.line_number = 4;
  e = evaluate("x+y+known");
  EXPECT_EQ(5, e.result);
  EXPECT_EQ(2, e.force_word);
  run().position.file_number = 2;
  run().position.line_number = 1;
  e = evaluate("<near");  // '<' keeps the 8-bit form but still records
  EXPECT_EQ(1, e.force_byte);
  EXPECT_EQ(0, e.force_word);
  EXPECT_EQ((Records{{1, 3}, {1, 4}, {1, 4}, {2, 1}}), records());
}

TEST_F(EvaluatorTest, OnlyNameTermsWriteRecords) {
  install(run(), "known", 5);
  open_forward_refs(run());
  for (const char* operand : {"known", "$10", "*", "'a", "12+%1", "-known*2", ">known"})
    EXPECT_EQ(operand[0] == '>' ? 1 : 0, evaluate(operand).force_word) << operand;
  EXPECT_EQ(Records{}, records());
}

TEST_F(EvaluatorTest, PassTwoConsumesOneRecordPerNameTermOfTheLine) {
  // Pass 1: line 3 names two labels that are not yet defined.
  open_forward_refs(run());
  run().position.line_number = 3;
  evaluate("x+y");
  run().position.line_number = 5;
  install(run(), "x", 0x10);
  install(run(), "y", 0x20);

  start_pass_two();
  run().position.line_number = 3;
  Evaluated e = evaluate("x+y");  // consumes both records
  EXPECT_EQ(0x30, e.result);
  EXPECT_EQ(2, e.force_word);
  e = evaluate("x");  // no record left
  EXPECT_EQ(0, e.force_word);
  EXPECT_EQ(0, next_forward_record(run()).file);
  EXPECT_EQ(0, next_forward_record(run()).line);
}

TEST_F(EvaluatorTest, ForcingCanFallOnAnEarlierExpressionOfTheLine) {
  install(run(), "known", 1);
  open_forward_refs(run());
  run().position.line_number = 2;
  evaluate("known");  // first item of a data list: no record
  evaluate("later");  // second item: one record for line 2
  install(run(), "later", 2);

  start_pass_two();
  run().position.line_number = 2;
  EXPECT_EQ(1, evaluate("known").force_word);  // a defined name consumes it too
  EXPECT_EQ(0, evaluate("later").force_word);
}

TEST_F(EvaluatorTest, TwoRecordsOnOneLineGoToTheFirstTwoNameTerms) {
  open_forward_refs(run());
  run().position.line_number = 6;
  evaluate("a");
  evaluate("b");
  install(run(), "a", 1);
  install(run(), "b", 2);
  install(run(), "c", 3);

  start_pass_two();
  run().position.line_number = 6;
  EXPECT_EQ(0, evaluate("5").force_word);      // not a name: consumes nothing
  EXPECT_EQ(2, evaluate("c+a+b").force_word);  // c and a, though c had no record
  EXPECT_EQ(0, evaluate("b").force_word);
}

TEST_F(EvaluatorTest, ByteForcingSuppressesTheWordFormButConsumes) {
  open_forward_refs(run());
  run().position.line_number = 8;
  evaluate("<later");
  evaluate("again");
  install(run(), "later", 0x40);
  install(run(), "again", 0x41);

  start_pass_two();
  run().position.line_number = 8;
  Evaluated e = evaluate("<later");
  EXPECT_EQ(1, e.force_byte);
  EXPECT_EQ(0, e.force_word);
  EXPECT_EQ(8, next_forward_record(run()).line);  // the second record is next
  EXPECT_EQ(1, evaluate("again").force_word);
}

TEST_F(EvaluatorTest, RecordsOfOtherLinesAndFilesDoNotMatch) {
  open_forward_refs(run());
  run().position.file_number = 2;
  run().position.line_number = 4;
  evaluate("later");
  install(run(), "later", 9);

  start_pass_two();
  run().position.file_number = 1;
  run().position.line_number = 4;  // same line number, other file
  EXPECT_EQ(0, evaluate("later").force_word);
  run().position.file_number = 2;
  run().position.line_number = 3;
  EXPECT_EQ(0, evaluate("later").force_word);
  run().position.line_number = 4;
  EXPECT_EQ(1, evaluate("later").force_word);
}

TEST_F(EvaluatorTest, ForwardReferenceAsDivisorAssembles) {
  const RunResult run = run_patch(
      " org $100\n"
      " fcb 10/later\n"
      "later equ 2\n",
      {"--quiet"});
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
  const std::string image = read_file("-patched.vec");
  ASSERT_GT(image.size(), 0x100u);
  EXPECT_EQ(5, image[0x100]);
}

}  // namespace
