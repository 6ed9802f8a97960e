// directives/as09_data_test.cpp: the data directives in the as09 syntax: escaped strings, the
// character map, fcc, rmb as ds, structs, and their errors.
#include <string>

#include "directives/as09_data.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";

struct LineCase {
  const char* line;
  const char* bytes;
};

// Bytes as as09 1.42 gave them.
TEST_F(As09Test, DataLinesGiveAs09sBytes) {
  const LineCase cases[] = {
      // clang-format off
      {" db \"a\\n\\r\\t\\\\\",0",  "61 0A 0D 09 5C 00"},
      {" db \"\\b\\f\\v\\e\\a\\0\"", "08 0C 0B 1B 07 00"},
      {" db \"\\x41\\'\"",          "41 27"},
      {" db \"[\\]^\"",            "5B 5D 5E"},
      {" db \"\\q\\ \\1\\12\\255\\xg\"", "71 20 01 0C FF 00 67"},
      {" db 'x','yz'",              "78 79 7A"},
      {" db 'a'+1, \"b\"+1",        "62 63"},
      {" db \"it's\"",              "69 74 27 73"},
      {" fcb \"HI\",$80",           "48 49 80"},
      {" fcc \"HI\"",               "48 49"},
      {" fcc 'a\\tb'",              "61 09 62"},
      {" fcc \"HI\",$80",           "48 49 80"},
      {" dw 'ab', \"c\"",           "61 62 00 63"},
      {" rmb 2",                    "00 00"},
      // clang-format on
  };
  for (const LineCase& c : cases) {
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }
}

TEST_F(As09Test, DataErrorsAreReported) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      // clang-format off
      {" db \"abc",      "Error: Missing closing quote\n"},
      {" fcc /abc/",     "Error: fcc needs a quoted string\n"},
      {" cmap \"ab\",1", "Error: cmap needs one character, not \"ab\"\n"},
      {" label x",       "Error: label stands only in a struct\n"},
      {" end struct",    "Error: end struct without struct\n"},
      {" db 1 2",        "Error: Text after the operand: <<< 2>>>\n"},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AT + c.message, assemble_line(c.line).err) << c.line;
    start_as09_data(run());
  }
}

// The three forms of cmap, and strings in db and fcc through the map; fcb's strings, a
// character constant in an expression and every value are not mapped. Bytes as as09 1.42 gave
// them.
TEST_F(As09Test, CharacterMapTranslatesStrings) {
  const LineCase cases[] = {
      // clang-format off
      {" cmap \"a\",\"XYZ\"", ""},
      {" db \"abcd\"",        "58 59 5A 64"},
      {" fcc \"abcd\"",       "58 59 5A 64"},
      {" db 'a'+0",           "61"},
      {" cmap 'b',1,2",       ""},
      {" db \"abc\"",         "58 01 02"},
      {" cmap",               ""},
      {" db \"abcd\"",        "61 62 63 64"},
      {" cmap 0",             ""},
      {" db \"ab\"",          "00 00"},
      {" cmap $30,0,1",       ""},
      {" db \"01\"",          "00 01"},
      // a quoted character alone is the "every character" form too
      {" cmap '<'",           ""},
      {" db \"ab\"",          "3C 3C"},
      {" cmap \"<\"",         ""},
      {" db \"ab\"",          "3C 3C"},
      // only the strings of db and fcc are mapped
      {" cmap \"c\",83",      ""},
      {" db \"c\",'c',\"cc\"", "53 53 53 53"},
      {" fcc \"c\"",          "53"},
      {" fcc 'c',\"c\",1",    "53 53 01"},
      {" fcb 'c',\"c\"",      "63 63"},
      {" db 'c'+1,\"c\"+0",   "64 63"},
      {" dw 'c',\"c\"",       "00 63 00 63"},
      {" lda #'c'",           "86 63"},
      // cmap's own strings are taken as written: a backslash is a character
      {" cmap",               ""},
      {" cmap \"A\",\"\\e\\tx\"", ""},
      {" db \"ABCD\"",        "5C 65 5C 74"},
      {" cmap \"a\",'\\'",    ""},
      {" db \"ab\"",          "5C 62"},
      {" cmap 'a','\\x41'",   ""},
      {" db \"ab\"",          "5C 78"},
      // clang-format on
  };
  for (const LineCase& c : cases) {
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }
}

// The example of as09's manual: offsets from a start of 4, and the name as the size.
TEST_F(As09Test, StructDefinesOffsetsAndItsSize) {
  const RunResult r = run_patch(
      " struct ListNode,4\n dw LN_Next\n dw LN_Previous\n db LN_Type\n align\n"
      " label LN_Simple\n align 8\n ds LN_Data,10\n end struct\n"
      " struct Obj\n db o_x\nmarked\n ds 3\n ds o_end,0\n end struct\n",
      {"--syntax=as09", "-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const struct {
    const char* name;
    int32_t value;
  } names[] = {
      // clang-format off
      {"LN_Next", 4},  {"LN_Previous", 6}, {"LN_Type", 8}, {"LN_Simple", 10},
      {"LN_Data", 16}, {"ListNode", 26},   {"o_x", 0},     {"marked", 1},
      {"o_end", 4},    {"Obj", 4},
      // clang-format on
  };
  for (const auto& n : names) EXPECT_EQ(n.value, find_symbol(run(), n.name).value) << n.name;
  // Nothing was laid out: the ROM's bytes stay.
  EXPECT_EQ(cart_rom(64), read_file("-patched.vec"));
}

TEST_F(As09Test, StructErrors) {
  const RunResult r =
      run_patch(" struct S\n lda #1\n struct T\n end struct\n struct U\n", {"--syntax=as09", "-q"});
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 2: Error: Only db, dw, ds, label, align and end struct may stand in "
      "a struct\n"
      "\"patch.asm\", Line 3: Error: struct inside struct S\n"
      "\"patch.asm\", Line 5: Error: struct U has no end struct\n",
      r.err);
}

}  // namespace
