// m6809/register_operands_test.cpp: exg/tfr register pairs and push/pull register lists:
// post bytes, list cycles, the errors with the bytes they leave, and where the scan stops.
#include <string>

#include "encoder_fixture.hpp"
#include "front/line_reader.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "run_state.hpp"

namespace {

// The table's rest column is the operand text left where the scan stopped.
class RegisterOperandsTest : public EncoderTest {};

TEST_F(RegisterOperandsTest, PairPostByteIsFirstThenSecond) {
  // The post byte holds the first register's code in the high nibble and the second's in the low.
  // a is 8 and b is 9, so tfr a,b gives 89, and d,x gives 01. Names match in either case, as tfr
  // D,Y shows.
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes     cycles
      {" tfr a,b",        "1F 89",  6},
      {" exg d,x",        "1E 01",  8},
      {" tfr x,pc",       "1F 15",  6},
      {" exg cc,dp",      "1E AB",  8},
      {" tfr D,Y",        "1F 02",  6},
      {" tfr s,u",        "1F 43",  6},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(RegisterOperandsTest, PairErrorsStillEmitTwoBytes) {
  // Every error still emits the opcode and a 00 post byte, so the line keeps its two-byte length.
  // An unknown first name such as q is stepped over, leaving ",a". In "tfr a;b" the ';' that
  // stands where the comma belongs is consumed, leaving "b".
  const ErrorCase cases[] = {
      // clang-format off
      // line          bytes    message                    rest
      {" tfr a,x",     "1F 00", "Register Size Mismatch",  ""},
      {" exg y,b",     "1E 00", "Register Size Mismatch",  ""},
      {" tfr x,pcr",   "1F 00", "PCR illegal here",        ""},
      {" tfr pcr,x",   "1F 00", "PCR illegal here",        ""},
      {" tfr a",       "1F 00", "Missing ,",               ""},
      {" tfr a;b",     "1F 00", "Missing ,",               "b"},
      {" tfr q,a",     "1F 00", "Register Name Required",  ",a"},
      {" tfr a,q",     "1F 00", "Register Name Required",  ""},
      {" tfr a,1",     "1F 00", "Register Name Required",  "1"},
      {" tfr",         "1F 00", "Register Name Required",  ""},
      // clang-format on
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

TEST_F(RegisterOperandsTest, PairScanEndsAfterTheSecondName) {
  // The scan stops right after y, so the blank before the comment is still part of rest.
  EXPECT_STREQ(" ;c", assemble_line(" tfr x,y ;c").rest);
}

TEST_F(RegisterOperandsTest, ListMaskAndCyclesPerRegister) {
  // Each name ORs its bit into the post byte and adds its cycles to a base of 5: a, b, cc and dp
  // add 1, the 16-bit registers 2. So pshs a,b,x is 02|04|10 = 16 and 5+1+1+2 = 9 cycles. A
  // repeated name sets its bit once but still adds its cycles, so pshs x,x is 9. On the U stack
  // the 40 bit names s.
  const EncodeCase cases[] = {
      // clang-format off
      // line                         bytes    cycles
      {" pshs a,b,x",                 "34 16", 9},
      {" pshs d,a",                   "34 06", 8},
      {" pshs u",                     "34 40", 7},
      {" pshu s",                     "36 40", 7},
      {" puls u",                     "35 40", 7},
      {" pulu s",                     "37 40", 7},
      {" puls pc,u,y,x,dp,b,a,cc",    "35 FF", 17},
      {" pshs x,x",                   "34 10", 9},
      {" PSHS CC,Dp",                 "34 09", 7},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(RegisterOperandsTest, ListErrorsSkipTheItemAndGoOn) {
  // A refused or empty item sets no bit, but the scan goes on to the next item: pshs s,a keeps a's
  // 02 and pshs a,,b keeps 06. Only an empty list emits no bytes at all.
  const ErrorCase cases[] = {
      // clang-format off
      // line            bytes    message                  rest
      {" pshs s",        "34 00", "Can't Push S on S",     ""},
      {" pshu u",        "36 00", "Can't Push U on U",     ""},
      {" puls s",        "35 00", "Can't Pull S from S",   ""},
      {" pulu u",        "37 00", "Can't Pull U from U",   ""},
      {" pshs s,a",      "34 02", "Can't Push S on S",     ""},
      {" pshs a,,b",     "34 06", "Illegal Register Name", ""},
      {" pshs a,pcr",    "34 02", "Illegal Register Name", ""},
      {" pshs q",        "34 00", "Illegal Register Name", ""},
      {" pshs a,",       "34 02", "Illegal Register Name", ""},
      {" pshs",          "",      "Register List Required", ""},
      // clang-format on
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

TEST_F(RegisterOperandsTest, RefusedItemAddsNoCycles) {
  run().emitter.pc = 0;
  // The base of 5 plus 1 for a; the refused s adds nothing.
  EXPECT_EQ(5 + 1, assemble_line(" pshs s,a").cycles);
}

TEST_F(RegisterOperandsTest, ListScanEndsPastTheCharacterThatEndedIt) {
  // The blank or ';' that ended the list is consumed, so rest starts just after it.
  EXPECT_STREQ("x", assemble_line(" pshs a,b x").rest);
  EXPECT_STREQ("c", assemble_line(" pshs a,b;c").rest);
}

// The scan stops on the terminating NUL, never on what a longer earlier line left after it.
TEST_F(RegisterOperandsTest, ListAtLineEndStopsOnTheNul) {
  run().options.trailing_text = 1;
  assemble_line(" pshs a,b,x,y,u,dp stray");
  const Encoded e = assemble_line(" pshs a,b");
  EXPECT_EQ("34 06", hex(e.bytes));
  EXPECT_EQ("", e.err);
  // "a,b" is three characters, so operand+3 is the NUL itself. Stepping past it, as the scan steps
  // past a blank or ';', would land in the stray text the first, longer line left in the field.
  EXPECT_EQ(run().fields.operand + 3, e.rest);
}

}  // namespace
