// demo_test.cpp: the demo patch in examples/ against bytes worked out by hand from its source,
// so the example the README shows is known to assemble to what its comments say.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(CARTPATCH_SOURCE_DIR) / "examples";

// "BD F3 7A" -> the three bytes.
std::string bytes(const std::string& hex) {
  std::string out;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 3)
    out += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  return out;
}

class DemoTest : public AsmTest {};

TEST_F(DemoTest, PatchAssemblesToTheHandWorkedBytes) {
  for (const char* name : {"hello.vec", "hello_patch.asm", "vectrex.inc"})
    fs::copy_file(kExamples / name, fs::path(scratch_) / name);
  const RunResult r = run_tool({"-q", "hello.vec", "hello_patch.asm"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);

  std::string expected = read_file("hello.vec");
  ASSERT_EQ(1024u, expected.size());
  expected.replace(0x0011, 5, "PATCH");
  expected.replace(0x0025, 3, bytes("BD 01 00"));  // jsr draw: $0100 is not on page $D0
  const std::string routine = bytes(
      "BD F3 7A "                      // 0100 draw  jsr Print_Str_d   $F3xx: extended
      "7C C8 80 "                      // 0103       inc frame         $C880: extended
      "B6 C8 80 "                      // 0106       lda frame
      "85 20 "                         // 0109       bita #$20
      "26 1A "                         // 010B       bne done          $0127 - $010D
      "8E 01 28 "                      // 010D       ldx #lines
      "C6 CC "                         // 0110 next  ldb #$CC
      "D7 0C "                         // 0112       stb VIA_cntl      $D00C on page $D0: direct
      "A6 80 "                         // 0114       lda ,x+
      "81 80 "                         // 0116       cmpa #END
      "27 0D "                         // 0118       beq done          $0127 - $011A
      "E6 80 "                         // 011A       ldb ,x+
      "EE 81 "                         // 011C       ldu ,x++
      "34 10 "                         // 011E       pshs x
      "BD F3 7A "                      // 0120       jsr Print_Str_d
      "35 10 "                         // 0123       puls x
      "20 E9 "                         // 0125       bra next          $0110 - $0127
      "39 "                            // 0127 done  rts
      "F0 C0 01 31 D0 C0 01 3C 80 ");  // 0128 lines: y, x, line1; y, x, line2; END
  expected.replace(0x0100, routine.size(), routine);
  expected.replace(0x0131, 11, "PATCHED BY\x80");
  expected.replace(0x013C, 10, "CARTPATCH\x80");
  expected.replace(0x0146, 2, std::string(2, '\0'));
  EXPECT_EQ(expected, read_file("hello-blink.vec"));
}

}  // namespace
