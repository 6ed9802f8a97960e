// m6809/registers_test.cpp: the keyword matcher, register names and the scanners' steps over
// a name or one character, none of which may pass the operand's terminating NUL.
#include <cstring>
#include <string>

#include "front/line_reader.hpp"
#include "m6809/registers.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class RegistersTest : public AsmTest {
 protected:
  // Puts text into the operand field with the scan position at at its start.
  void scan(const char* text) {
    std::strcpy(run().fields.operand, text);
    at = run().fields.operand;
  }

  const char* at = nullptr;  // the scan position the scanners move
};

TEST_F(RegistersTest, HeadNeedsADelimiterAfterTheKeyword) {
  struct Case {
    const char* text;
    const char* keyword;
    int expected;
  };
  const Case cases[] = {
      // clang-format off
      // text     keyword  expected
      {"l,s",     "l",     1},
      {"lst",     "l",     0},
      {"L",       "l",     1},
      {"l ",      "l",     1},
      {"l\t",     "l",     1},
      {"l\n",     "l",     1},
      {"l+",      "l",     1},
      {"l-",      "l",     1},
      {"l]",      "l",     1},
      {"l;",      "l",     1},
      {"l*",      "l",     1},
      {"l.",      "l",     0},
      {"l_",      "l",     0},
      {"l1",      "l",     0},
      {"l/",      "l",     0},
      {"",        "l",     0},
      {"pc",      "pcr",   0},
      {"PcR,x",   "pcr",   1},
      {"list",    "list",  1},
      // clang-format on
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, head(c.text, c.keyword)) << '"' << c.text << "\" " << c.keyword;
}

TEST_F(RegistersTest, RegnumNamesTheRegisterAtTheScanPosition) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {
      // clang-format off
      // text     code
      {"d",       REG_D},
      {"x",       REG_X},
      {"X",       REG_X},
      {"y,",      REG_Y},
      {"u+",      REG_U},
      {"s]",      REG_S},
      {"pc",      REG_PC},
      {"pcr",     REG_PCR},
      {"a+1,x",   REG_A},
      {"b",       REG_B},
      {"cc",      REG_CC},
      {"Dp",      REG_DP},
      {"DPX",     REG_NONE},
      {"D1",      REG_NONE},
      {"xy",      REG_NONE},
      {"q",       REG_NONE},
      {",x",      REG_NONE},
      {"",        REG_NONE},
      {"p",       REG_NONE},
      {"pcx",     REG_NONE},
      {"PCR]",    REG_PCR},
      {"pcrx",    REG_NONE},
      {"c",       REG_NONE},
      {"ccr",     REG_NONE},
      {"dp*",     REG_DP},
      {"dpr",     REG_NONE},
      {"sp",      REG_NONE},
      // clang-format on
  };
  for (const Case& c : cases) {
    scan(c.text);
    EXPECT_EQ(c.code, regnum(run(), at)) << c.text;
  }
}

TEST_F(RegistersTest, SkipRegisterNameStepsOverLettersDotsAndUnderscores) {
  struct Case {
    const char* text;
    const char* rest;
  };
  const Case cases[] = {
      // clang-format off
      // text       rest
      {"pcr,x",     ",x"},
      {"a.b_c1",    "1"},
      {"_.Q+",      "+"},
      {"x",         ""},
      {"9x",        "9x"},
      {"",          ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    scan(c.text);
    skip_register_name(at);
    EXPECT_STREQ(c.rest, at) << c.text;
  }
}

TEST_F(RegistersTest, StepsStopOnTheTerminatingNul) {
  std::memcpy(run().fields.operand, "ab\0cd",
              6);  // "cd" is what an earlier, longer line left
  at = run().fields.operand;
  skip_register_name(at);
  EXPECT_EQ(run().fields.operand + 2, at);
  EXPECT_EQ('\0', take_char(at));
  EXPECT_EQ(run().fields.operand + 2, at);
  skip_char(at, '\0');
  EXPECT_EQ(run().fields.operand + 2, at);
}

TEST_F(RegistersTest, SingleCharacterSteps) {
  scan("#5");
  skip_char(at, '[');
  EXPECT_EQ(run().fields.operand, at);
  skip_char(at, '#');
  EXPECT_EQ(run().fields.operand + 1, at);
  EXPECT_EQ('5', take_char(at));
  EXPECT_EQ(run().fields.operand + 2, at);
}

}  // namespace
