// m6809/as09_optimiser_test.cpp: as09's optimiser: the form and the cycles each transfer takes
// for each kind of target, what '<' and '>' keep, noopt and opt, and the errors. The bytes of
// every form are checked against as09 in the differential table as well.
#include <string>

#include "m6809/as09_optimiser.hpp"
#include "m6809/encoder.hpp"
#include "output/emitter.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

class OptimiserTest : public As09Test {
 protected:
  void SetUp() override {
    As09Test::SetUp();
    install(run(), "near", 0x0FC0);  // in short reach of $1000
    install(run(), "back", 0x0F00);  // out of it
  }

  // Assembles line at $1000 on the direct page given (NO_DIRECT_PAGE for none).
  Encoded at_1000(const char* line, int32_t page = NO_DIRECT_PAGE) {
    move_location(run(), 0x1000);
    assume_direct_page(run(), page);
    return assemble_line(line);
  }
};

TEST_F(OptimiserTest, KnownTargetsTakeTheShortestForm) {
  const struct {
    const char* line;
    int32_t page;
    const char* bytes;
    int cycles;
  } cases[] = {
      // clang-format off
      {" jmp near",   NO_DIRECT_PAGE, "20 BE",       3},
      {" lbra near",  0x0F,           "20 BE",       3},   // a branch wins over the page
      {" jmp back",   0x0F,           "0E 00",       3},
      {" jmp back",   NO_DIRECT_PAGE, "7E 0F 00",    4},
      {" lbra back",  NO_DIRECT_PAGE, "7E 0F 00",    4},
      {" jsr near",   NO_DIRECT_PAGE, "8D BE",       7},
      {" lbsr back",  0x0F,           "9D 00",       7},
      {" jsr back",   NO_DIRECT_PAGE, "BD 0F 00",    8},
      {" lbeq near",  NO_DIRECT_PAGE, "27 BE",       3},
      {" lbeq back",  0x0F,           "10 27 FE FC", 6},
      {" lbrn back",  NO_DIRECT_PAGE, "10 21 FE FC", 5},
      {" bra near",   NO_DIRECT_PAGE, "20 BE",       3},
      {" bra back",   0x0F,           "0E 00",       3},
      {" bra back",   NO_DIRECT_PAGE, "7E 0F 00",    4},
      {" bsr back",   NO_DIRECT_PAGE, "BD 0F 00",    8},
      {" beq back",   0x0F,           "10 27 FE FC", 6},
      // '<' and '>' keep the form they force
      {" jmp <near",  NO_DIRECT_PAGE, "0E C0",       3},
      {" jmp >near",  NO_DIRECT_PAGE, "7E 0F C0",    4},
      {" jsr >near",  0x0F,           "BD 0F C0",    8},
      // other instructions: the direct form for a known address on the page, ,r for 0,r
      {" lda back",   0x0F,           "96 00",       4},
      {" lda 0,x",    NO_DIRECT_PAGE, "A6 84",       4},
      {" jmp ,x",     NO_DIRECT_PAGE, "6E 84",       3},
      // clang-format on
  };
  for (const auto& c : cases) {
    const Encoded e = at_1000(c.line, c.page);
    EXPECT_EQ(c.bytes, hex_bytes(e.bytes)) << c.line << " page " << c.page;
    EXPECT_EQ(c.cycles, e.cycles) << c.line << " page " << c.page;
    EXPECT_EQ("", e.err) << c.line;
  }
}

TEST_F(OptimiserTest, NooptKeepsWhatIsWritten) {
  set_optimiser(run(), false);
  const struct {
    const char* line;
    const char* bytes;
  } cases[] = {
      // clang-format off
      {" jmp near",  "7E 0F C0"},
      {" lbra near", "16 FF BD"},
      {" lbeq near", "10 27 FF BC"},
      {" lda back",  "B6 0F 00"},   // the page stays named, and unused
      {" lda <back", "96 00"},
      {" lda 0,x",   "A6 00"},
      {" lda [0,x]", "A6 98 00"},
      {" tst ,x",    "6D 84"},      // no offset written: the no-offset form
      {" lda ,y",    "A6 A4"},
      {" leax ,s",   "30 E4"},
      {" jsr [,u]",  "AD D4"},
      {" lda <<,x",  "A6 00"},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, hex_bytes(at_1000(c.line, 0x0F).bytes)) << c.line;
  set_optimiser(run(), true);
  EXPECT_EQ("20 BE", hex_bytes(at_1000(" jmp near").bytes));
}

// A forward target keeps the size pass 1 gave it: a jump three bytes, a short branch two.
TEST_F(As09Test, ForwardTargetsKeepTheirPassOneSize) {
  const RunResult r = run_patch(
      " org $20\n jmp ahead\n jsr ahead\n lbeq ahead\n bra ahead\n nop 3\nahead nop\n"
      " direct $C8\n jmp far\n bra far\n jmp farther\n"
      " org $C800\nfar rts\nfarther equ $1234\n",
      {"--syntax=as09", "-q"}, 64);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(std::string("\x20\x0D\x12"      // jmp: bra and a nop
                        "\xBD\x00\x2F"      // jsr: extended
                        "\x10\x27\x00\x05"  // lbeq: long
                        "\x20\x03"          // bra: as written
                        "\x12\x12\x12\x12"  // nop 3, ahead nop
                        "\x0E\x00\x12"      // jmp: direct and a nop
                        "\x0E\x00"          // bra: jmp direct, the same size
                        "\x7E\x12\x34",     // jmp: extended
                        24),
            read_file("-patched.vec").substr(0x20, 24));
}

TEST_F(As09Test, ForwardShortBranchOutOfReachIsAnError) {
  const RunResult r = run_patch(" org $20\n beq far\n bra far\n bsr far\n org $C800\nfar rts\n",
                                {"--syntax=as09", "-q"}, 64);
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 2: Error: Branch out of Range (the target is 51166 bytes ahead; beq "
      "reaches 127: use lbeq)\n"
      "\"patch.asm\", Line 3: Error: Branch out of Range (the target is 51164 bytes ahead; bra "
      "reaches 127: use lbra)\n"
      "\"patch.asm\", Line 4: Error: Branch out of Range (the target is 51162 bytes ahead; bsr "
      "reaches 127: use lbsr)\n",
      r.err);
}

// The classic syntax never optimises, whatever opt says.
TEST_F(AsmTest, ClassicSyntaxNeverOptimises) {
  install(run(), "near", 0x0FC0);
  move_location(run(), 0x1000);
  EXPECT_EQ("7E 0F C0", hex_bytes(assemble_line(" jmp near").bytes));
  move_location(run(), 0x1000);
  EXPECT_EQ("16 FF BD", hex_bytes(assemble_line(" lbra near").bytes));
}

}  // namespace
