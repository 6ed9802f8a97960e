// m6809/branches_test.cpp: short and long relative branches: displacement from the end of the
// instruction, the short branch's reach of -128..+127, and its pass-2-only range error.
#include <cstdio>
#include <string>

#include "diagnostics.hpp"
#include "encoder_fixture.hpp"
#include "output/emitter.hpp"
#include "run_state.hpp"

namespace {

constexpr int32_t ORIGIN = 0x100;          // address of every branch's first byte here
constexpr int32_t SHORT_END = ORIGIN + 2;  // displacements of a short branch count from here

class BranchTest : public EncoderTest {
 protected:
  // " <op> $<target>" as a source line.
  static std::string branch_to(const char* op, int32_t target) {
    char line[32];
    std::snprintf(line, sizeof line, " %s $%X", op, static_cast<unsigned>(target));
    return line;
  }
};

TEST_F(BranchTest, BranchToItself) {
  const EncodeCase cases[] = {
      // clang-format off
      // line        bytes          cycles
      {" bra *",     "20 FE",       3},
      {" bsr *",     "8D FE",       7},
      {" beq #*",    "27 FE",       3},
      {" lbra *",    "16 FF FD",    5},
      {" lbsr *",    "17 FF FD",    9},
      {" lbeq *",    "10 27 FF FC", 6},
      {" lbrn *",    "10 21 FF FC", 5},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c, ORIGIN);
}

TEST_F(BranchTest, ShortBranchReachesPlus127AndMinus128) {
  const std::string forward = branch_to("bra", SHORT_END + 127);
  const std::string backward = branch_to("bne", SHORT_END - 128);
  expect_encodes({forward.c_str(), "20 7F", 3}, ORIGIN);
  expect_encodes({backward.c_str(), "26 80", 3}, ORIGIN);
}

// The error says how far the target lies from the end of the branch, how far the branch
// reaches that way and which long branch reaches it.
TEST_F(BranchTest, ShortBranchBeyondReachIsAnErrorInPass2) {
  struct Case {
    const char* op;
    int32_t target;
    const char* bytes;
    const char* message;
  };
  const Case cases[] = {
      {"bra", SHORT_END + 128, "20 FE",
       "Branch out of Range (the target is 128 bytes ahead; bra reaches 127: use lbra)"},
      {"bra", SHORT_END + 190, "20 FE",
       "Branch out of Range (the target is 190 bytes ahead; bra reaches 127: use lbra)"},
      {"bne", SHORT_END - 129, "26 FE",
       "Branch out of Range (the target is 129 bytes behind; bne reaches 128: use lbne)"},
      {"beq", SHORT_END - 300, "27 FE",
       "Branch out of Range (the target is 300 bytes behind; beq reaches 128: use lbeq)"},
      {"bsr", SHORT_END + 1000, "8D FE",
       "Branch out of Range (the target is 1000 bytes ahead; bsr reaches 127: use lbsr)"},
  };
  for (const Case& c : cases) {
    const std::string line = branch_to(c.op, c.target);
    expect_error({line.c_str(), c.bytes, c.message, ""}, ORIGIN);
  }
}

// In pass 1 a forward target still counts 0, so the range cannot be judged yet.
TEST_F(BranchTest, ShortBranchBeyondReachPassesPass1) {
  run().emitter.pc = ORIGIN;
  const Encoded e = assemble_line(branch_to("bra", SHORT_END + 128), 1);
  EXPECT_EQ("20 80", hex(e.bytes));
  EXPECT_EQ("", e.err);
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(BranchTest, LongBranchesCountFromTheirOwnEnd) {
  const EncodeCase cases[] = {
      // clang-format off
      // line            bytes          cycles
      {" lbra $110",     "16 00 0D",    5},
      {" lbra #$110",    "16 00 0D",    5},
      {" lbsr $0",       "17 FE FD",    9},
      {" lbeq $110",     "10 27 00 0C", 6},
      {" lbne $0",       "10 26 FE FC", 6},
      {" lbcc $8103",    "10 24 7F FF", 6},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c, ORIGIN);
}

// The displacement keeps its low 16 bits: from $F000 a branch to $0010 wraps around the top.
TEST_F(BranchTest, LongBranchWrapsAroundTheAddressSpace) {
  expect_encodes({" lbra $10", "16 10 0D", 5}, 0xF000);
  expect_encodes({" lbeq $10", "10 27 10 0C", 6}, 0xF000);
}

// Targets at the ends of the 32-bit range: the displacement wraps instead of overflowing.
TEST_F(BranchTest, ExtremeTargetsWrap) {
  expect_encodes({" lbra $80000000", "16 FE FD", 5}, ORIGIN);
  expect_encodes({" lbeq -2147483648", "10 27 FE FC", 6}, ORIGIN);
  expect_error({" bra $80000000", "20 FE",
                "Branch out of Range (the target is 2147483390 bytes ahead; bra reaches 127: use "
                "lbra)",
                ""},
               ORIGIN);
  expect_error({" bra $7FFFFFFF", "20 FE",
                "Branch out of Range (the target is 2147483389 bytes ahead; bra reaches 127: use "
                "lbra)",
                ""},
               ORIGIN);
}

}  // namespace
