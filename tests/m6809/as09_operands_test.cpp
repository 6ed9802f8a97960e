// m6809/as09_operands_test.cpp: what the as09 syntax adds to instruction operands: ccr, dpr and
// sp, n,pc as a relative target, <<n,r for the 5-bit form, no direct page at the start, and
// numbered nop and swi.
#include <string>

#include "m6809/encoder.hpp"
#include "output/emitter.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";

// Bytes and cycles as as09 1.42 (-c) gave them; the statement starts at $0100.
TEST_F(As09Test, OperandsGiveAs09sBytes) {
  const struct {
    const char* line;
    const char* bytes;
    int cycles;
  } cases[] = {
      // clang-format off
      {" tfr a,ccr",         "1F 8A",       6},
      {" tfr b,DPR",         "1F 9B",       6},
      {" pshs ccr,dpr",      "34 09",       7},
      {" leas 2,sp",         "32 62",       5},
      {" lda << 3, x",       "A6 03",       5},
      {" lda <<-16,y",       "A6 30",       5},
      {" lda <<0,x",         "A6 00",       5},
      {" lda $110,pc",       "A6 8C 0D",    5},
      {" lda $110,pcr",      "A6 8C 0D",    5},
      {" lda $1000,pc",      "A6 8D 0E FC", 9},
      {" lda [$110,pc]",     "A6 9C 0D",    8},
      {" lda $10",           "B6 00 10",    5},
      {" lda < $10",         "96 10",       4},
      {" nop 3",             "12 12 12",    6},
      {" nop",               "12",          2},
      {" nop 0",             "",            0},
      {" swi 1",             "3F",          19},
      {" swi 2",             "10 3F",       20},
      {" swi 3",             "11 3F",       20},
      // clang-format on
  };
  for (const auto& c : cases) {
    move_location(run(), 0x100);
    assume_direct_page(run(), NO_DIRECT_PAGE);
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line;
    EXPECT_EQ(c.cycles, e.cycles) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }
}

// hi and lo before an indexed offset or inside brackets, and character constants holding a
// comma, a semicolon or a blank as terms anywhere: bytes as as09 1.42 gave them.
TEST_F(As09Test, HiLoAndCharacterConstantsInOperands) {
  const struct {
    const char* line;
    const char* bytes;
  } cases[] = {
      // clang-format off
      {" lda hi $1234,x",                 "A6 88 12"},
      {" lda LO $1234,x",                 "A6 88 34"},
      {" lsl [lo 20328,s]",               "68 F8 68"},
      {" lda [ lo  $1234 , y ]",          "A6 B8 34"},
      {" lda [hi $1234]",                 "A6 9F 00 12"},
      {" ldd #(hi($20))*256+(lo(-$1c))",  "CC 00 E4"},
      {" lda #lo(hi $1234)",              "86 12"},
      {" adca ','*4",                     "B9 00 B0"},
      {" lda ',',x",                      "A6 88 2C"},
      {" lda ',' , x",                    "A6 88 2C"},
      {" lda >$1000-' ',x",               "A6 89 0F E0"},
      {" lda ' '+1,y",                    "A6 A8 21"},
      {" lda [',']",                      "A6 9F 00 2C"},
      {" lda [';']",                      "A6 9F 00 3B"},
      {" lda [',',x]",                    "A6 98 2C"},
      {" ldd #','*256+';'",               "CC 2C 3B"},
      // clang-format on
  };
  for (const auto& c : cases) {
    assume_direct_page(run(), NO_DIRECT_PAGE);
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }
}

TEST_F(As09Test, OperandErrors) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      // clang-format off
      {" lda <<16,x",   "Error: Offset 16 does not fit 5 bits\n"},
      {" lda [<<1,x]",  "Error: No 5-bit offset for Indirect\n"},
      {" lda <<1,pc",   "Error: No 5-bit offset from PC\n"},
      {" nop -1",       "Error: nop count must be 0-65536, not -1\n"},
      {" swi 4",        "Error: swi takes 1, 2 or 3, not 4\n"},
      {" lda 1 2,x",    "Error: Text after the operand: <<< 2,x>>>\n"},  // a blank, not hi
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(AT + c.message, assemble_line(c.line).err) << c.line;
}

// The longer register names and the numbered forms belong to the as09 syntax only.
TEST_F(AsmTest, ClassicSyntaxKeepsItsRegistersAndInherentForms) {
  EXPECT_NE("", assemble_line(" tfr a,ccr").err);
  EXPECT_NE("", assemble_line(" leas 2,sp").err);
  move_location(run(), 0x100);
  EXPECT_EQ("A6 8C 10", hex_bytes(assemble_line(" lda $10,pc").bytes));  // an offset, not a target
}

}  // namespace
