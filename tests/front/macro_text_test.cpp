// front/macro_text_test.cpp: a call's arguments and a body line with them put in: commas in
// quotes and brackets, \0-\9 and \? inside and outside strings, parameter and local names as
// whole names outside strings only, and the length limit.
#include "front/macro_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MacroText, SplitArguments) {
  struct Case {
    const char* operand;
    std::vector<std::string> values;
    const char* rest;  // what split_arguments left unread
  };
  const Case cases[] = {
      // clang-format off
      {"",                    {},                           ""},
      {"; comment",           {},                           "; comment"},
      {"1",                   {"1"},                        ""},
      {"$7f,<$c8",            {"$7f", "<$c8"},              ""},
      {"\"a,b\",7",           {"\"a,b\"", "7"},             ""},         // one quoted argument
      {"'xy,z',2",            {"'xy,z'", "2"},              ""},
      {"'x,y',2",             {"'x", "y'", "2"},            ""},         // 'x is a constant
      {"'a,'b",               {"'a", "'b"},                 ""},         // character constants
      {"',,';,' ,2",          {"',", "';", "' ", "2"},      ""},         // holding , ; and blank
      {"#',+1,x",             {"#',+1", "x"},               ""},
      {"\"a\\\",b\",1",       {"\"a\\\",b\"", "1"},         ""},         // \" does not close
      {"(1,2),3",             {"(1,2)", "3"},               ""},         // as09 keeps the group
      {"[a,x],b",             {"[a,x]", "b"},               ""},
      {"1,2,",                {"1", "2"},                   ""},         // as09 counts two
      {",6",                  {"", "6"},                    ""},
      {"1,,3",                {"1", "", "3"},               ""},
      {"1,2 comment",         {"1", "2"},                   " comment"},  // the classic comment
      {"\"a b\" rest",        {"\"a b\""},                  " rest"},
      {"1;c",                 {"1"},                        ";c"},
      {"\"open,1",            {"\"open,1"},                 ""},         // unclosed: to the end
      // clang-format on
  };
  for (const Case& c : cases) {
    const char* at = c.operand;
    EXPECT_EQ(c.values, split_arguments(at, false)) << c.operand;
    EXPECT_STREQ(c.rest, at) << c.operand;
  }
}

// In the as09 syntax an argument runs from comma to comma: blanks inside it stay, those around
// it go, and a ';' outside quotes begins the comment.
TEST(MacroText, SplitArgumentsWithBlanksInside) {
  struct Case {
    const char* operand;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      // clang-format off
      {"1,lo $5607,3",        {"1", "lo $5607", "3"}},
      {"1, 2 + 3 ,4",         {"1", "2 + 3", "4"}},
      {"  a\t,\tb  ",         {"a", "b"}},
      {"1 2,3",               {"1 2", "3"}},
      {"\"a b\" , ' ' ,';'",  {"\"a b\"", "' '", "';'"}},
      {"1,2 ; c,9",           {"1", "2"}},
      {"1, ,3",               {"1", "", "3"}},
      {"1,2, ",               {"1", "2"}},
      {"   ",                 {}},
      // clang-format on
  };
  for (const Case& c : cases) {
    const char* at = c.operand;
    EXPECT_EQ(c.values, split_arguments(at, true)) << c.operand;
  }
}

TEST(MacroText, SubstituteLine) {
  const std::vector<std::string> params = {"text", "value"};
  MacroArguments call;
  call.params = &params;
  call.values = {"\"Hi\"", "123"};
  call.locals = {"lp"};
  call.number = 7;
  struct Case {
    const char* body;
    const char* expanded;
  };
  const Case cases[] = {
      // clang-format off
      {" dw value",                     " dw 123"},
      {" db text,0",                    " db \"Hi\",0"},
      {" db \"value=\",'value',0",      " db \"value=\",'value',0"},  // names: not in strings
      {" db \"v=\\2\",\\0",             " db \"v=123\",2"},           // \2 and \0: in strings too
      {" dw \\1,\\3,\\9",               " dw \"Hi\",,"},              // beyond the last: empty
      {" db values,xvalue,value1",      " db values,xvalue,value1"},  // whole names only
      {" db VALUE",                     " db VALUE"},                 // letter case counts
      {" db $value",                    " db $value"},                // a hex number, no name
      {" db 1value",                    " db 1value"},
      {"lp: deca",                      "lp0007: deca"},
      {" bne lp ; lp",                  " bne lp0007 ; lp0007"},
      {"String\\? db 0",                "String0007 db 0"},
      {" db \"\\\\1\",'\\n'",           " db \"\\\\1\",'\\n'"},       // other escapes stay
      {" cmpa #'v",                     " cmpa #'v"},                 // a character constant
      {" lda value,x",                  " lda 123,x"},
      {"",                              ""},
      {"value",                         "123"},
      {"trailing\\",                    "trailing\\"},
      // clang-format on
  };
  std::string out;
  for (const Case& c : cases) {
    EXPECT_TRUE(substitute_line(c.body, call, 255, out)) << c.body;
    EXPECT_EQ(c.expanded, out) << c.body;
  }
}

// The local number keeps four digits as long as it fits them.
TEST(MacroText, LocalNumbersGrowPastFourDigits) {
  std::string out;
  append_numbered(out, "lp", 3);
  EXPECT_EQ("lp0003", out);
  out.clear();
  append_numbered(out, "lp", 65536);
  EXPECT_EQ("lp65536", out);
}

// " db " and two arguments of 100 and a comma: 205 characters, refused below that limit.
TEST(MacroText, LineLongerThanTheLimitIsRefused) {
  const std::vector<std::string> params = {"p"};
  MacroArguments call;
  call.params = &params;
  call.values = {std::string(100, 'x')};
  std::string out;
  EXPECT_TRUE(substitute_line(" db p,p", call, 205, out));
  EXPECT_EQ(205u, out.size());
  EXPECT_FALSE(substitute_line(" db p,p", call, 204, out));
}

}  // namespace
