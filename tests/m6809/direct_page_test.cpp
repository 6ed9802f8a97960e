// m6809/direct_page_test.cpp: setdp (and its alias direct) chooses which addresses take the
// two-byte direct form: those whose high byte is the page the DP register is assumed to hold.
#include <string>

#include "diagnostics.hpp"
#include "encoder_fixture.hpp"
#include "m6809/encoder.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"

namespace {

using DirectPageTest = EncoderTest;

TEST_F(DirectPageTest, AddressesOnThePageAreDirect) {
  const EncodeCase cases[] = {
      // clang-format off
      // line             bytes         cycles
      {" lda $D012",      "96 12",      4},
      {" lda $0012",      "B6 00 12",   5},
      {" lda $D112",      "B6 D1 12",   5},
      {" lda <$0012",     "96 12",      4},   // forced: the low byte, whatever the page
      {" lda >$D012",     "B6 D0 12",   5},
      {" jsr $D040",      "9D 40",      7},
      {" jsr $0040",      "BD 00 40",   8},
      {" clr $D000",      "0F 00",      6},   // read-modify-write group
      {" clr $0000",      "7F 00 00",   7},
      {" std $D0FE",      "DD FE",      5},
      {" lda $1D012",     "B6 D0 12",   5},   // beyond $FFFF: never direct
      {" lda -1",         "B6 FF FF",   5},
      {" lda ,x",         "A6 84",      4},   // indexed modes do not use DP
      {" lda $10,x",      "A6 88 10",   5},
      {" lda [$D012]",    "A6 9F D0 12", 9},
      // clang-format on
  };
  run().direct_page = 0xD0;
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(DirectPageTest, PageZeroKeepsTheUsualChoice) {
  const EncodeCase cases[] = {
      // clang-format off
      {" lda $12",        "96 12",      4},
      {" lda $FF",        "96 FF",      4},
      {" lda $100",       "B6 01 00",   5},
      // clang-format on
  };
  for (const EncodeCase& c : cases) expect_encodes(c);
}

TEST_F(DirectPageTest, DirectiveSetsThePage) {
  for (const char* spelling : {" setdp $d0", " SETDP $D0", " direct $d0"}) {
    run().direct_page = 0;
    const Encoded e = assemble_line(spelling);
    EXPECT_EQ("", e.err) << spelling;
    EXPECT_EQ(0xD0, run().direct_page) << spelling;
    EXPECT_TRUE(e.bytes.empty()) << spelling;
  }
  assemble_line(" setdp 0");
  EXPECT_EQ(0, run().direct_page);
}

TEST_F(DirectPageTest, PageMustBeAByteKnownInPassOne) {
  const struct {
    const char* line;
    int pass;
    const char* message;
  } cases[] = {
      // clang-format off
      {" setdp 257",      2, "Direct page must be 0-255, not 257"},
      {" setdp -2",       2, "Direct page must be 0-255, not -2"},
      {" setdp $10000",   2, "Direct page must be 0-255, not 65536"},
      {" setdp $D001",    2, "Direct page must be 0-255, not 53249"},
      {" setdp later",    1, "Direct page must be known in pass 1"},
      // clang-format on
  };
  open_forward_refs(run());  // pass 1 records the forward reference
  for (const auto& c : cases) {
    run().direct_page = 0x12;
    forget_errors();
    const Encoded e = assemble_line(c.line, c.pass);
    EXPECT_EQ(error_line(c.message), e.err) << c.line;
    EXPECT_EQ(1, error_count(run())) << c.line;
    EXPECT_EQ(0x12, run().direct_page) << c.line;
  }
}

// A page may also be given by its address ($D000 is page $D0), and -1 leaves no page direct:
// every address then takes the extended form, unless '<' forces the direct one.
TEST_F(DirectPageTest, PageByItsAddressOrNone) {
  const struct {
    const char* setdp;
    const char* line;
    const char* bytes;
  } cases[] = {
      // clang-format off
      {" setdp $D000",   " lda $D012",   "96 12"},
      {" direct $C800",  " lda $C880",   "96 80"},
      {" setdp 256",     " lda $0110",   "96 10"},
      {" setdp -1",      " lda $0012",   "B6 00 12"},
      {" setdp -1",      " lda <$12",    "96 12"},
      {" setdp -1",      " lda $FF12",   "B6 FF 12"},
      // clang-format on
  };
  for (const auto& c : cases) {
    run().emitter.pc = 0;
    const Encoded set = assemble_line(c.setdp);
    EXPECT_EQ("", set.err) << c.setdp;
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex(e.bytes)) << c.setdp << " then" << c.line;
    EXPECT_EQ("", e.err) << c.setdp << " then" << c.line;
  }
}

// Each pass starts on page 0: a setdp at the end of the source must not change how pass 2
// encodes the lines before it, or the two passes would lay the code out differently.
TEST_F(DirectPageTest, EachPassStartsOnPageZero) {
  const RunResult r = run_patch(" org $10\n lda $12\n lda $d012\n setdp $d0\n lda $d012\n", {"-q"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string("\x96\x12\xB6\xD0\x12\x96\x12", 7),
            read_file("-patched.vec").substr(0x10, 7));
}

}  // namespace
