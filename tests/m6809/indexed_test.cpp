// m6809/indexed_test.cpp: the indexed operand: every post-byte form at its size boundaries,
// indirect forms, program-counter offsets read from the location counter, errors and scan
// positions.
#include <cstdio>
#include <string>

#include "encoder_fixture.hpp"
#include "m6809/indexed.hpp"
#include "m6809/registers.hpp"
#include "options.hpp"
#include "run_state.hpp"

namespace {

class IndexedTest : public EncoderTest {};

// lda carries 2 cycles; every indexed operand adds 2, so the form's own cost is cycles - 4.
TEST_F(IndexedTest, ZeroOffsetOnEachIndexRegister) {
  const EncodeCase cases[] = {
      // clang-format off
      // line           bytes     cycles
      {" lda ,x",       "A6 84",  4},
      {" lda ,y",       "A6 A4",  4},
      {" lda ,u",       "A6 C4",  4},
      {" lda ,s",       "A6 E4",  4},
      {" lda 0,x",      "A6 84",  4},
      {" lda ,X",       "A6 84",  4},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(IndexedTest, ConstantOffsetTakesTheSmallestForm) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes          cycles
      {" lda 5,x",        "A6 05",       5},
      {" lda -16,x",      "A6 10",       5},
      {" lda 15,y",       "A6 2F",       5},
      {" lda -1,u",       "A6 5F",       5},
      {" lda -1,x",       "A6 1F",       5},
      {" lda 1,s",        "A6 61",       5},
      {" lda 16,x",       "A6 88 10",    5},
      {" lda -17,x",      "A6 88 EF",    5},
      {" lda 127,x",      "A6 88 7F",    5},
      {" lda -128,x",     "A6 88 80",    5},
      {" lda 128,x",      "A6 89 00 80", 8},
      {" lda -129,x",     "A6 89 FF 7F", 8},
      {" lda $FFFF,x",    "A6 89 FF FF", 8},
      {" lda 100,s",      "A6 E8 64",    5},
      {" lda $1234,u",    "A6 C9 12 34", 8},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// '<' and '>' decide before the zero and 5-bit tests.
TEST_F(IndexedTest, ForcedOffsetSize) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes          cycles
      {" lda <5,x",       "A6 88 05",    5},
      {" lda >5,x",       "A6 89 00 05", 8},
      {" lda <0,x",       "A6 88 00",    5},
      {" lda >0,x",       "A6 89 00 00", 8},
      {" lda <$1234,x",   "A6 88 34",    5},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// "<<" asks for the 5-bit form whatever the offset's size, and refuses what it cannot hold.
TEST_F(IndexedTest, DoubleLessForcesTheFiveBitOffset) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes     cycles
      {" lda <<0,x",      "A6 00",  5},
      {" lda <<5,x",      "A6 05",  5},
      {" lda <<-16,y",    "A6 30",  5},
      {" lda <<15,s",     "A6 6F",  5},
      {" lda <<,u",       "A6 40",  5},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
  const ErrorCase errors[] = {
      // clang-format off
      // line             bytes  message                           rest
      {" lda <<16,x",     "A6",  "Offset 16 does not fit 5 bits",  ""},
      {" lda <<-17,x",    "A6",  "Offset -17 does not fit 5 bits", ""},
      {" lda [<<1,x]",    "A6",  "No 5-bit offset for Indirect",   "]"},
      {" lda <<1,pcr",    "A6",  "No 5-bit offset from PC",        ""},
      // clang-format on
  };
  for (const ErrorCase& c : errors) expect_error(c);
}

TEST_F(IndexedTest, IndirectFormsHaveNoFiveBitOffset) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes          cycles
      {" lda [5,x]",      "A6 98 05",    8},
      {" lda [,x]",       "A6 94",       7},
      {" lda [0,y]",      "A6 B4",       7},
      {" lda [-17,x]",    "A6 98 EF",    8},
      {" lda [128,y]",    "A6 B9 00 80", 11},
      {" lda [,x++]",     "A6 91",       10},
      {" lda [,--x]",     "A6 93",       10},
      {" lda [a,x]",      "A6 96",       8},
      {" lda [d,s]",      "A6 FB",       11},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(IndexedTest, AccumulatorOffsets) {
  const EncodeCase cases[] = {
      // clang-format off
      // line           bytes     cycles
      {" lda a,x",      "A6 86",  5},
      {" lda b,y",      "A6 A5",  5},
      {" lda d,u",      "A6 CB",  8},
      {" lda B,S",      "A6 E5",  5},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(IndexedTest, AutoIncrementAndDecrement) {
  const EncodeCase cases[] = {
      // clang-format off
      // line           bytes     cycles
      {" lda ,x+",      "A6 80",  6},
      {" lda ,x++",     "A6 81",  7},
      {" lda ,-x",      "A6 82",  6},
      {" lda ,--x",     "A6 83",  7},
      {" lda ,s++",     "A6 E1",  7},
      {" lda ,-u",      "A6 C2",  6},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(IndexedTest, ProgramCounterOffsetIsTheValueItself) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes          cycles
      {" lda 5,pc",       "A6 8C 05",    5},
      {" lda -128,pc",    "A6 8C 80",    5},
      {" lda 127,PC",     "A6 8C 7F",    5},
      {" lda 200,pc",     "A6 8D 00 C8", 9},
      {" lda 0,pc",       "A6 8C 00",    5},
      {" lda <200,pc",    "A6 8C C8",    5},
      {" lda >5,pc",      "A6 8D 00 05", 9},
      {" lda [5,pc]",     "A6 9C 05",    8},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

// The displacement counts from the end of the instruction, and the post byte's address is
// taken after the prefix and opcode are out: ldy's two opcode bytes move it by one.
TEST_F(IndexedTest, RelativeOffsetCountsFromTheInstructionEnd) {
  const EncodeCase cases[] = {
      // clang-format off
      // line              bytes             cycles
      {" lda *,pcr",       "A6 8C FD",       5},
      {" lda >*,pcr",      "A6 8D FF FC",    9},
      {" ldy *,pcr",       "10 AE 8C FC",    7},
      {" leax *,pcr",      "30 8C FD",       5},
      {" lda [*,pcr]",     "A6 9C FD",       8},
      {" cmpu >*,PCR",     "11 A3 8D FF FB", 12},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(IndexedTest, RelativeOffsetSwitchesToSixteenBitsPast127) {
  constexpr int32_t opcode_at = 0x100;
  constexpr int32_t post_byte_at = opcode_at + 1;
  struct Case {
    int32_t target;
    const char* bytes;
    int cycles;
  };
  const Case cases[] = {
      // clang-format off
      // target                  bytes           cycles
      {post_byte_at + 2 + 127,   "A6 8C 7F",     5},
      {post_byte_at + 2 + 128,   "A6 8D 00 7F",  9},
      {post_byte_at + 2 - 128,   "A6 8C 80",     5},
      {post_byte_at + 2 - 129,   "A6 8D FF 7E",  9},
      // clang-format on
  };
  for (const Case& c : cases) {
    char line[32];
    std::snprintf(line, sizeof line, " lda $%X,pcr", static_cast<unsigned>(c.target));
    expect_encodes({line, c.bytes, c.cycles}, opcode_at);
  }
}

// Offsets at the ends of the 32-bit range are judged on their full signed value.
TEST_F(IndexedTest, ExtremeOffsetsTakeTheSixteenBitForm) {
  expect_encodes({" lda $80000000,x", "A6 89 00 00", 8});
  expect_encodes({" lda $7FFFFFFF,y", "A6 A9 FF FF", 8});
  expect_encodes({" lda $80000000,pcr", "A6 8D FF FC", 9});
}

// '<' takes the 8-bit form without a range test: only the low byte remains.
TEST_F(IndexedTest, ForcedByteRelativeOffsetIsNotRangeChecked) {
  expect_encodes({" lda <$1000,pcr", "A6 8C FD", 5}, 0x100);
}

TEST_F(IndexedTest, ErrorsAndTheBytesTheyLeave) {
  const ErrorCase cases[] = {
      // clang-format off
      // line            bytes       message                               rest
      {" lda [,x+]",     "A6",       "No Auto Inc/Dec by 1 for Indirect",  "]"},
      {" lda [,-x]",     "A6",       "No Auto Inc/Dec by 1 for Indirect",  "]"},
      {" lda ,x+++",     "A6",       "Auto Inc/Dec by 1 or 2 only",        ""},
      {" lda ,---x",     "A6",       "Auto Inc/Dec by 1 or 2 only",        ""},
      {" lda ,-x+",      "A6",       "Can't do both!",                     ""},
      {" lda 1,x+",      "A6",       "Offset must be Zero",                ""},
      {" lda 1,x+++",    "A6",       "Offset must be Zero",                ""},
      {" lda ,pcr+",     "A6",       "Auto Inc/Dec Illegal on PC",         ""},
      {" lda ,-pc",      "A6",       "Auto Inc/Dec Illegal on PC",         ""},
      {" lda 5,a",       "A6 05",    "Illegal Register for Indexed",       ""},
      {" lda 5,",        "A6 05",    "Illegal Register for Indexed",       ""},
      {" lda 5,x.y ;c",  "A6 05",    "Illegal Register for Indexed",       " ;c"},
      {" lda 200,cc",    "A6 89 00 C8", "Illegal Register for Indexed",    ""},
      {" lda a+1,x",     "A6 86",    "Illegal Register for Indexed",       ",x"},
      {" lda [5,x",      "A6 98 05", "Missing ']'",                        ""},
      {" lda [,--x",     "A6 93",    "Missing ']'",                        ""},
      // clang-format on
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

TEST_F(IndexedTest, ErrorCyclesCountWhatWasDecided) {
  EXPECT_EQ(2 + 2 + 3, assemble_line(" lda [,x+]").cycles);
  EXPECT_EQ(2 + 2 + 3 + 1, assemble_line(" lda [5,x").cycles);
}

TEST_F(IndexedTest, ClosingBracketInACommentSatisfiesTheTest) {
  expect_encodes({" lda [5,x ;]", "A6 98 05", 8});
}

// The scan stops at the end of "#5" and finds no register, whatever "#5,x" left behind.
TEST_F(IndexedTest, RegisterIsNotReadPastTheEndOfTheOperand) {
  expect_encodes({" leax #5,x", "30 05", 5});
  expect_error({" leax #5", "30 05", "Illegal Register for Indexed", ""}, 2);
}

TEST_F(IndexedTest, ScanEndsAfterTheOperand) {
  const ScanCase cases[] = {
      // clang-format off
      {" lda ,--x ;c",   " ;c"},
      {" lda ,x++ ;c",   " ;c"},
      {" lda 5,x ;c",    " ;c"},
      {" lda [,y] ;c",   "] ;c"},
      {" lda a,x ;c",    " ;c"},
      {" lda [d,s] ;c",  "] ;c"},
      {" lda 5,pcr ;c",  " ;c"},
      // clang-format on
  };
  for (const ScanCase& c : cases) expect_scan_stop(c);
}

TEST_F(IndexedTest, IndirectOperandEndsCleanlyAtItsBracket) {
  run().options.trailing_text = 1;
  EXPECT_EQ("", assemble_line(" lda [d,s] ; ok").err);
  EXPECT_EQ("", assemble_line(" lda [,x]").err);
}

TEST_F(IndexedTest, RtypeGivesRegisterBits) {
  struct Case {
    int reg;
    int bits;
    bool reported;
  };
  const Case cases[] = {
      {REG_X, 0x00, false}, {REG_Y, 0x20, false}, {REG_U, 0x40, false}, {REG_S, 0x60, false},
      {REG_D, 0x00, true},  {REG_PC, 0x00, true}, {REG_A, 0x00, true},  {REG_NONE, 0x00, true},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.bits, rtype(run(), c.reg)) << c.reg;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.reported ? "Error: Illegal Register for Indexed\n" : "", err) << c.reg;
  }
}

}  // namespace
