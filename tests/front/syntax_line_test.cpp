// front/syntax_line_test.cpp: which syntax a line is read in: --syntax for every patch file, the
// syntax directive to the end of its file, an included file in its includer's syntax; and what
// the as09 syntax changes in the reading of a line.
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

class SyntaxTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    write_file("rom.vec", cart_rom(64));
  }

  // Runs the patch files quietly with the options first.
  RunResult run_files(const std::vector<std::string>& files,
                      const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("rom.vec");
    args.insert(args.end(), files.begin(), files.end());
    return run_tool(args);
  }

  // The image bytes from $20 on, count of them.
  std::string image_at_20(std::size_t count) {
    return read_file("-patched.vec").substr(0x20, count);
  }
};

// The same line gives 2+3*4 = 14 in the as09 syntax and (2+3)*4 = 20 in the classic one.
const char PRECEDENCE_LINE[] = " fcb 2+3*4\n";

TEST_F(SyntaxTest, OptionChoosesTheSyntaxOfEveryPatchFile) {
  write_file("a.asm", std::string(" org $20\n") + PRECEDENCE_LINE);
  write_file("b.asm", PRECEDENCE_LINE);
  for (const char* chosen : {"classic", "as09", "AS09"}) {
    const RunResult r = run_files({"a.asm", "b.asm"}, {std::string("--syntax=") + chosen});
    EXPECT_EQ(0, r.status) << chosen;
    EXPECT_EQ("", r.err) << chosen;
    const char expected = std::string(chosen) == "classic" ? 20 : 14;
    EXPECT_EQ(std::string(2, expected), image_at_20(2)) << chosen;
  }
}

TEST_F(SyntaxTest, UnknownSyntaxNamesAreRefused) {
  write_file("a.asm", " syntax as10\n syntax\n");
  const RunResult bad_option = run_files({"a.asm"}, {"--syntax=as10"});
  EXPECT_EQ(1, bad_option.status);
  EXPECT_EQ("cartpatch: Unknown syntax \"as10\" in --syntax (classic or as09)\n\n", bad_option.err);
  const RunResult bad_line = run_files({"a.asm"});
  EXPECT_EQ(2, bad_line.status);
  EXPECT_EQ(
      "\"a.asm\", Line 1: Error: Unknown syntax \"as10\" (classic or as09)\n"
      "\"a.asm\", Line 2: Error: Unknown syntax \"\" (classic or as09)\n",
      bad_line.err);
}

// A syntax line switches from the next line to the end of its file; the next patch file starts
// in the run's syntax again, and a switch inside an include ends with it.
TEST_F(SyntaxTest, DirectiveSwitchesToTheEndOfItsFile) {
  write_file("a.asm", std::string(" org $20\n") + PRECEDENCE_LINE + " syntax as09\n" +
                          PRECEDENCE_LINE + " include \"inc.asm\"\n" + PRECEDENCE_LINE);
  write_file("inc.asm", std::string(PRECEDENCE_LINE) + " syntax classic\n" + PRECEDENCE_LINE);
  write_file("b.asm", PRECEDENCE_LINE);
  const RunResult r = run_files({"a.asm", "b.asm"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(std::string("\x14\x0E\x0E\x14\x0E\x14", 6), image_at_20(6));
}

// A classic patch includes equates written for as09, and they keep their as09 meaning.
TEST_F(SyntaxTest, ClassicPatchIncludesAnAs09EquatesFile) {
  write_file("equates.i", "; as09 equates\nWIDTH equ 2+3*4 ; fourteen\nTEXT equ 'ab'\n");
  write_file("main.asm", " include \"hdr.asm\"\n org $20\n fcb WIDTH\n fdb TEXT\n");
  write_file("hdr.asm", " syntax as09\n include \"equates.i\"\n");
  const RunResult r = run_files({"main.asm"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(
      "\x0E"
      "ab",
      image_at_20(3));
}

// as09's guard: "if NAME != 1" on a name defined further down takes the same branch in both
// passes, with no error, and so does a name never defined.
TEST_F(SyntaxTest, As09IfCountsNamesNotDefinedAboveAsZero) {
  write_file("a.asm",
             " org $20\n if INCLUDE_I != 1\nINCLUDE_I equ 1\n fcb 1\n else\n fcb 2\n endif\n"
             " if NOWHERE\n fcb 3\n else\n fcb 4\n endif\n if INCLUDE_I\n fcb 5\n endif\n");
  const RunResult r = run_files({"a.asm"}, {"--syntax=as09"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ("\x01\x04\x05", image_at_20(3));
  // The classic syntax wants the value in pass 1 (and, the guard having failed, INCLUDE_I is
  // never defined).
  const RunResult classic = run_files({"a.asm"});
  EXPECT_EQ(
      "\"a.asm\", Line 2: Error: Condition must be known in pass 1\n"
      "\"a.asm\", Line 8: Error: Condition must be known in pass 1\n"
      "\"a.asm\", Line 13: Error: Condition must be known in pass 1\n",
      classic.err);
}

TEST_F(SyntaxTest, As09CommentsAndTrailingText) {
  write_file("a.asm",
             "; column-1 comment\n* another\n org $20 ; comment\n fcb 1 , 2;comment\n"
             " fcb 3 4\n fcb \"a;b\"\n");
  const RunResult r = run_files({"a.asm"}, {"--syntax=as09"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"a.asm\", Line 5: Error: Text after the operand: <<< 4>>>\n", r.err);
}

// The as09 syntax starts with no direct page: an address takes the extended form until a
// direct line names a page. The classic syntax starts on page 0.
TEST_F(SyntaxTest, As09StartsWithoutADirectPage) {
  write_file("a.asm", " org $20\n lda $10\n direct $C8\n lda $C810\n direct -1\n lda $C810\n");
  ASSERT_EQ(0, run_files({"a.asm"}, {"--syntax=as09"}).status);
  EXPECT_EQ(std::string("\xB6\x00\x10\x96\x10\xB6\xC8\x10", 8), image_at_20(8));
  ASSERT_EQ(0, run_files({"a.asm"}).status);
  EXPECT_EQ(std::string("\x96\x10", 2), image_at_20(2));
}

// cmap, struct, label and noopt are as09's own; the classic syntax does not know them.
TEST_F(SyntaxTest, As09DirectivesAreUnknownInTheClassicSyntax) {
  write_file("a.asm", " cmap\n struct S\n label x\n noopt\n opt\n");
  const RunResult classic = run_files({"a.asm"});
  EXPECT_EQ(5, classic.status);
  EXPECT_EQ(
      "\"a.asm\", Line 1: Error: Unrecognized Mnemonic \"cmap\"\n"
      "\"a.asm\", Line 2: Error: Unrecognized Mnemonic \"struct\"\n"
      "\"a.asm\", Line 3: Error: Unrecognized Mnemonic \"label\"\n"
      "\"a.asm\", Line 4: Error: Unrecognized Mnemonic \"noopt\"\n"
      "\"a.asm\", Line 5: Error: Unrecognized OPT \n",
      classic.err);
  write_file("b.asm", " cmap\n noopt\n opt\n opt l\n page 10\n");
  const RunResult as09 = run_files({"b.asm"}, {"--syntax=as09"});
  EXPECT_EQ(0, as09.status);
  EXPECT_EQ("", as09.err);
}

}  // namespace
