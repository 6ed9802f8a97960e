// front/as09_operand_test.cpp: the comment and the blanks of an as09-syntax operand.
#include <string>

#include "front/as09_operand.hpp"
#include "test_support.hpp"

namespace {

// Cases show that blanks beside punctuation are dropped and runs of blanks between terms become
// one space. A ';' outside quotes ends the operand, along with the blanks before it. Quoted text,
// including backslash escapes and an unclosed quote, is kept as written.
TEST(As09OperandTest, BlanksGoBesidePunctuationAndStayBetweenTerms) {
  const struct {
    const char* written;
    const char* tidied;
  } cases[] = {
      // clang-format off
      {"5 , x",               "5,x"},
      {"# 5",                 "#5"},
      {"< $10",               "<$10"},
      {"<< 3, x",             "<<3,x"},
      {"[ , x ]",             "[,x]"},
      {"2 + 3 * 4",           "2+3*4"},
      {"( 1 )",               "(1)"},
      {"hi $1234",            "hi $1234"},
      {"1  \t2",              "1 2"},
      {"$10 ; comment",       "$10"},
      {"$10;comment, x",      "$10"},
      {"\"a ; b\" , 'c'",     "\"a ; b\",'c'"},
      {"'\\'' , 1",           "'\\'',1"},
      {"\"\\\" ;\" ; c",      "\"\\\" ;\""},
      {"  \t",                ""},
      {"",                    ""},
      {"\"open ; quote",      "\"open ; quote"},
      // clang-format on
  };
  for (const auto& c : cases) {
    // tidy_as09_operand rewrites its buffer in place, so each literal is first copied into a
    // writable std::string.
    std::string text = c.written;
    tidy_as09_operand(text.data());
    EXPECT_STREQ(c.tidied, text.c_str()) << c.written;
  }
}

}  // namespace
