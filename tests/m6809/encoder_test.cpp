// m6809/encoder_test.cpp: operand classification and the encoding of each instruction class
// in its general modes (immediate, direct, extended, extended indirect), with cycles and errors.
#include <cstring>
#include <string>

#include "diagnostics.hpp"
#include "encoder_fixture.hpp"
#include "m6809/encoder.hpp"
#include "m6809/instruction_table.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "symbols/symbol_table.hpp"

namespace {

class EncoderModesTest : public EncoderTest {};

// Each row gives only the operand text, and classify_operand reads it from its first character. A
// leading '#' means immediate even with ",x" after it. A comma outside brackets means indexed, and
// brackets with no comma mean extended indirect. A blank or tab ends the operand, so "$20\t,x" and
// "$20 ;a,b" fall back to direct-or-extended, as does the empty operand. A quote holds the
// character after it, so in "',*4" the comma belongs to the constant; in "',,x" the second comma
// makes the operand indexed.
TEST_F(EncoderModesTest, SetModeReadsOperandFromItsStart) {
  struct Case {
    const char* operand;
    int mode;
  };
  const Case cases[] = {
      // clang-format off
      {"#1",          MODE_IMMEDIATE},
      {"#1,x",        MODE_IMMEDIATE},
      {"5,x",         MODE_INDEXED},
      {",x+",         MODE_INDEXED},
      {"[5,x]",       MODE_INDEXED},
      {"[$20]",       MODE_EXT_INDIRECT},
      {"[$20] ;a,b",  MODE_EXT_INDIRECT},
      {"$20 ;a,b",    MODE_DIRECT_OR_EXTENDED},
      {"$20\t,x",     MODE_DIRECT_OR_EXTENDED},
      {"-x",          MODE_DIRECT_OR_EXTENDED},
      {"",            MODE_DIRECT_OR_EXTENDED},
      // a character constant holds its comma or blank
      {"',*4",        MODE_DIRECT_OR_EXTENDED},
      {"',,x",        MODE_INDEXED},
      {"' ,x",        MODE_INDEXED},
      {"[',]",        MODE_EXT_INDIRECT},
      {"',",          MODE_DIRECT_OR_EXTENDED},
      {"'",           MODE_DIRECT_OR_EXTENDED},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mode, classify_operand(run(), c.operand)) << c.operand;
  }
}

// lda's rows show the cost of each mode on top of the immediate count of 2: direct adds 2, a plain
// ",x" adds 2, extended adds 3 and extended indirect adds 7. ldd and cmpd follow the same steps
// from 3 and 5. Opcodes move by 0x10 per column: 86 immediate, 96 direct, A6 indexed, B6 extended,
// and post byte 9F carries a 16-bit address. The direct form is chosen only for 0..255, so 256 and
// -1 go extended. '<' keeps the low byte ($1234 gives 34), and '>' forces the extended form. An
// 8-bit immediate of $1234 silently keeps 34.
TEST_F(EncoderModesTest, GeneralModesOfEachRegisterWidth) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes              cycles
      {" lda #$12",       "86 12",           2},
      {" ldd #$12",       "CC 00 12",        3},
      {" ldy #1",         "10 8E 00 01",     4},
      {" cmpu #2",        "11 83 00 02",     5},
      {" ldd #-2",        "CC FF FE",        3},
      {" lda #$1234",     "86 34",           2},
      {" lda $FF",        "96 FF",           4},
      {" lda 255",        "96 FF",           4},
      {" lda 256",        "B6 01 00",        5},
      {" lda $100",       "B6 01 00",        5},
      {" lda -1",         "B6 FF FF",        5},
      {" lda <$1234",     "96 34",           4},
      {" lda >$10",       "B6 00 10",        5},
      {" lda [$20]",      "A6 9F 00 20",     9},
      {" lda ,x",         "A6 84",           4},
      {" ldd $1234",      "FC 12 34",        6},
      {" ldx $FF",        "9E FF",           5},
      {" ldy $10",        "10 9E 10",        6},
      {" ldy [$1234]",    "10 AE 9F 12 34",  11},
      {" cmps ,s",        "11 AC E4",        7},
      {" cmpd >0",        "10 B3 00 00",     8},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// Store and jsr columns start at direct. sta costs the same as lda (4 direct, 5 extended), and jsr
// takes the direct form 9D for $20 but BD for $2000.
TEST_F(EncoderModesTest, StoresAndJsrHaveNoImmediateColumn) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes              cycles
      {" sta $10",        "97 10",           4},
      {" sta $1234",      "B7 12 34",        5},
      {" sta ,x",         "A7 84",           4},
      {" std [$20]",      "ED 9F 00 20",     10},
      {" stu $10",        "DF 10",           5},
      {" sts $10",        "10 DF 10",        6},
      {" sty $1234",      "10 BF 12 34",     7},
      {" sty [$20]",      "10 AF 9F 00 20",  11},
      {" jsr $2000",      "BD 20 00",        8},
      {" jsr $20",        "9D 20",           7},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// In this group "#5" encodes exactly like the direct address 5 (0F 05). The indexed and extended
// opcodes sit 0x60 and 0x70 above direct, not 0x10 and 0x20 as in the general classes. jmp's row
// count of 1 gives 3 for direct, 4 for extended, 3 for ",x" and 8 for "[$20]". tst -1 is extended
// because negative values never take the direct form.
TEST_F(EncoderModesTest, MemoryGroupTakesImmediateAsAnAddress) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes              cycles
      {" clr #5",         "0F 05",           6},
      {" clr $1234",      "7F 12 34",        7},
      {" clr ,x",         "6F 84",           6},
      {" clr [$20]",      "6F 9F 00 20",     11},
      {" neg <$1234",     "00 34",           6},
      {" neg >$10",       "70 00 10",        7},
      {" tst -1",         "7D FF FF",        7},
      {" jmp [$20]",      "6E 9F 00 20",     8},
      {" jmp $C000",      "7E C0 00",        4},
      {" jmp $20",        "0E 20",           3},
      {" jmp ,x",         "6E 84",           3},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// andcc, orcc and cwai emit one immediate byte, and "#<$1234" keeps 34. sys emits 3F and then the
// byte, with or without '#'. lea reads "#5,x" as an indexed operand with a 5-bit offset. In
// "[<$20]" the '<' does not shorten the 16-bit address of the extended indirect form. "#1<<8|2"
// evaluates to $0102.
TEST_F(EncoderModesTest, ClassesWithOneForm) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes              cycles
      {" nop",            "12",              2},
      {" mul",            "3D",              11},
      {" swi",            "3F",              19},
      {" swi2",           "10 3F",           20},
      {" swi3",           "11 3F",           20},
      {" andcc #$FE",     "1C FE",           3},
      {" orcc #$50",      "1A 50",           3},
      {" cwai #$EF",      "3C EF",           20},
      {" cwai #<$1234",   "3C 34",           20},
      {" sys 5",          "3F 05",           19},
      {" sys #5",         "3F 05",           19},
      {" leax #5,x",      "30 05",           5},
      {" leax ,x++",      "30 81",           7},
      {" leas -2,s",      "32 7E",           5},
      {" lda #(1)",       "86 01",           2},
      {" ldx #-(2)",      "8E FF FE",        3},
      {" ldd #1<<8|2",    "CC 01 02",        3},
      {" leax [$1234]",   "30 9F 12 34",     9},
      {" leay [$20]",     "31 9F 00 20",     9},
      {" leau [<$20]",    "33 9F 00 20",     9},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// The op field matches whatever its case, so all three rows find lda.
TEST_F(EncoderModesTest, OpFieldInAnyCaseFindsTheSameRow) {
  const EncodeCase cases[] = {
      // clang-format off
      {" LDA #1",  "86 01", 2},
      {" Lda #1",  "86 01", 2},
      {" lda #1",  "86 01", 2},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// install returns 1 once x is defined as $10. Because there is no comma, "-x" is the expression
// -$10, encoded extended as FFF0, not an auto-decrement of register x.
TEST_F(EncoderModesTest, NegatedNameWithoutCommaIsAnAddress) {
  ASSERT_EQ(1, install(run(), "x", 0x10));
  expect_encodes({" lda -x", "B6 FF F0", 5});
}

// Bytes emitted before the fault stay in place. For the bracket rows the whole instruction is out
// before ']' is looked for. "clr [$20 x]" stops at the blank, so " x]" remains. A bare "cwai"
// lacks the '#', while "cwai #" has it but no value, and the two draw different messages.
TEST_F(EncoderModesTest, ErrorsLeaveTheBytesAlreadyEmitted) {
  const ErrorCase cases[] = {
      // clang-format off
      // line          bytes          message                          rest
      {" sta #5",      "",            "Immediate Addressing Illegal",  "#5"},
      {" sts #5",      "",            "Immediate Addressing Illegal",  "#5"},
      {" jsr #5",      "",            "Immediate Addressing Illegal",  "#5"},
      {" andcc $FE",   "",            "Immediate Operand Required",    "$FE"},
      {" cwai",        "",            "Immediate Operand Required",    ""},
      {" lda",         "",            "Missing operand",               ""},
      {" cwai #",      "",            "Missing operand",               ""},
      {" leax $20",    "",            "Indexed Addressing Required",   "$20"},
      {" leas [$20",   "32 9F 00 20", "Missing ']'",                   ""},
      {" lda [$20",    "A6 9F 00 20", "Missing ']'",                   ""},
      {" clr [$20 x]", "6F 9F 00 20", "Missing ']'",                   " x]"},
      {" ldy [$20",    "10 AE 9F 00 20", "Missing ']'",                ""},
      // clang-format on
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

// nop reads no operand, so the scan rests where the operand field begins. An immediate reads only
// its expression and leaves ",x" unread.
TEST_F(EncoderModesTest, ScanStopsAfterWhatTheStatementReads) {
  const ScanCase cases[] = {
      // clang-format off
      {" nop stray",        "stray"},
      {" lda #1+2 x",       " x"},
      {" lda $10 ;c",       " ;c"},
      {" lda [$20] ;c",     " ;c"},
      {" ldd #$1234,x",     ",x"},
      {" sys 5 x",          " x"},
      // clang-format on
  };
  for (const ScanCase& c : cases) expect_scan_stop(c);
}

// With the check on, a ';' comment after the closing bracket passes, but "2" after "#1 " draws the
// warning. find is used because the captured text carries a location prefix as well.
TEST_F(EncoderModesTest, TrailingTextAfterTheOperandIsWarnedAbout) {
  run().options.trailing_text = 1;
  const Encoded clean = assemble_line(" lda [$20] ; fine");
  EXPECT_EQ("", clean.err);
  const Encoded stray = assemble_line(" lda #1 2");
  EXPECT_NE(std::string::npos,
            stray.err.find("Warning: Comment does not start with comment symbol\n"))
      << stray.err;
}

// do_gen gets a mode one past the last valid one. The report goes to stderr without a file name
// and with the line number set here. pc staying 0 shows that nothing was emitted.
TEST_F(EncoderModesTest, UnknownModeEmitsNothing) {
  const char* at = "";
  run().position.line_number = 1;
  testing::internal::CaptureStderr();
  do_gen(run(), at, 0x86, MODE_DIRECT_OR_EXTENDED + 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ("Line 1: Error: Unknown Addressing Mode\n", err);
  EXPECT_EQ(0, run().emitter.pc);
}

// Each of these class values reaching do_op throws FatalError, CL_DIRECTIVE included. ADD_FAILURE
// flags any value that returns normally.
TEST_F(EncoderModesTest, UnassignedClassIsFatal) {
  const uint8_t classes[] = {17, 33, CL_DIRECTIVE, 36, 255};
  for (uint8_t cls : classes) {
    const char* at = "";
    try {
      do_op(run(), at, 0x12, cls);
      ADD_FAILURE() << "no fatal error for class " << int{cls};
    } catch (const FatalError& e) {
      EXPECT_STREQ("Error in Mnemonic table", e.what()) << int{cls};
    }
  }
}

// Forward references take the 16-bit form in both passes, so the pass-1 addresses hold even
// though the label ends up in page 0 and fits the shortest forms.
TEST_F(EncoderModesTest, ForwardReferenceTakesTheLongFormInBothPasses) {
  // fwd lands at 17 ($11). The pcr displacement is $11 - 11 = 6 (00 06), and only "<fwd" takes the
  // short direct form 96 11.
  const RunResult r = run_patch(
      " lda fwd\n"      // 0: extended
      " lda fwd,x\n"    // 3: 16-bit offset
      " lda fwd,pcr\n"  // 7: 16-bit relative offset, counted from 11
      " lda <fwd\n"     // 11: '<' keeps the direct form
      " lda [fwd]\n"    // 13
      "fwd nop\n",      // 17
      {"-q"});
  ASSERT_EQ(0, r.status) << r.err;
  // The 18 bytes are the 17 from the five statements plus the nop at fwd.
  const std::vector<uint8_t> image(run().image.bytes, run().image.bytes + 18);
  EXPECT_EQ("B6 00 11 A6 89 00 11 A6 8D 00 06 96 11 A6 9F 00 11 12", hex(image));
}

}  // namespace
