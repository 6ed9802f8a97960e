// front/conditionals_test.cpp: if, ifdef, ifndef, else and endif through whole runs: which
// lines are assembled, the labels on and between them, the errors, and one stack per file.
#include <string>
#include <vector>

#include "output/emitter.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

// Every case is assembled from $20 (run_patch_from_20).
class ConditionalTest : public AsmTest {};

TEST_F(ConditionalTest, ChosenLinesAreAssembled) {
  struct Case {
    const char* what;
    const char* source;
    const char* bytes;
  };
  const Case cases[] = {
      // clang-format off
      {"true if",             " if 1\n fcb 1\n else\n fcb 2\n endif\n fcb 3\n",           "01 03"},
      {"false if",            " if 0\n fcb 1\n else\n fcb 2\n endif\n fcb 3\n",           "02 03"},
      {"no else",             " if 0\n fcb 1\n endif\n fcb 3\n",                          "03"},
      {"any case",            " IF 1\n fcb 1\n Else\n fcb 2\n ENDIF\n",                   "01"},
      {"expression",          "two equ 2\n if two-2\n fcb 1\n endif\n if two*3\n fcb 2\n endif\n", "02"},
      {"negative is true",    " if -1\n fcb 1\n endif\n",                                 "01"},
      {"nested, inner false", " if 1\n if 0\n fcb 1\n else\n fcb 2\n endif\n fcb 3\n endif\n", "02 03"},
      // Inside a branch not taken, an inner else must not switch the lines back on.
      // clang-format off
      {"nested in a false branch",
       " if 0\n if 1\n fcb 1\n else\n fcb 2\n endif\n fcb 3\n else\n fcb 4\n endif\n",   "04"},
      {"three deep",
       " if 1\n if 1\n if 0\n fcb 1\n else\n fcb 2\n endif\n endif\n endif\n",            "02"},
      // Nothing in a branch not taken is assembled, so nothing there is reported either.
      {"skipped lines unread", " if 0\n bogus\n fcb 1/0\n include \"nowhere\"\n endif\n", ""},
      {"ifdef of a name above",   "x equ 1\n ifdef x\n fcb 1\n else\n fcb 2\n endif\n",    "01"},
      {"ifndef of a name above",  "x equ 1\n ifndef x\n fcb 1\n else\n fcb 2\n endif\n",   "02"},
      // Defined further down counts as undefined, in pass 2 as well: no phasing error.
      {"ifdef of a name below",
       " ifdef x\n fcb 1\n else\n fcb 2\n endif\nx fcb 3\n ifdef x\n fcb 4\n endif\n",     "02 03 04"},
      {"ifndef of a name below",  " ifndef y\n fcb 1\n endif\ny equ 5\n",                 "01"},
      {"ifdef of a label",        "here\n ifdef here\n fcb 1\n endif\n",                   "01"},
      // A label in a branch not taken is never defined.
      {"label in a false branch", " if 0\nx nop\n endif\n ifdef x\n fcb 1\n endif\n",     ""},
      // clang-format on
      // clang-format on
  };
  for (const Case& c : cases) {
    const StoredOutcome o = run_patch_from_20(c.source);
    EXPECT_EQ(0, o.run.status) << c.what << "\n" << o.run.err;
    EXPECT_EQ("", o.run.err) << c.what;
    EXPECT_EQ(c.bytes, o.bytes) << c.what;
  }
}

// A label on a conditional line names where the lines after it begin: it is defined when
// those lines are assembled.
TEST_F(ConditionalTest, LabelsOnConditionalLines) {
  const StoredOutcome o =
      run_patch_from_20("t if 0\n fcb 1\ne else\n fcb 2\nd endif\n fdb t,e,d\n");
  EXPECT_EQ("", o.run.err);
  EXPECT_EQ("02 00 20 00 20 00 21", o.bytes);

  const StoredOutcome taken = run_patch_from_20(" if 1\n fcb 1\ne else\n fcb 2\n endif\n fdb e\n");
  EXPECT_EQ(1, taken.run.status);
  EXPECT_EQ("\"patch.asm\", Line 7: Error: symbol Undefined on pass 2 - e\n", taken.run.err);
}

TEST_F(ConditionalTest, Errors) {
  struct Case {
    const char* what;
    const char* source;  // after the org line, so its first line is line 2
    const char* err;
  };
  const Case cases[] = {
      {"else without if", " else\n", "\"patch.asm\", Line 2: Error: else without if\n"},
      {"endif without if", " endif\n", "\"patch.asm\", Line 2: Error: endif without if\n"},
      {"endif after the last endif", " if 1\n endif\n endif\n",
       "\"patch.asm\", Line 4: Error: endif without if\n"},
      {"second else", " if 1\n else\n else\n endif\n",
       "\"patch.asm\", Line 4: Error: Second else for the if on line 2\n"},
      {"if left open", " if 1\n if 0\n endif\n nop\n",
       "\"patch.asm\", Line 5: Error: No endif for the if on line 2\n"},
      {"two ifs left open", " if 1\n ifdef q\n",
       "\"patch.asm\", Line 3: Error: No endif for the if on line 3\n"
       "\"patch.asm\", Line 3: Error: No endif for the if on line 2\n"},
      {"forward reference", " if later\n fcb 1\n endif\nlater equ 1\n",
       "\"patch.asm\", Line 2: Error: Condition must be known in pass 1\n"},
      {"ifdef without a name", " ifdef\n endif\n",
       "\"patch.asm\", Line 2: Error: Missing symbol name\n"},
      {"ifndef of a number", " ifndef 12\n endif\n",
       "\"patch.asm\", Line 2: Error: Missing symbol name\n"},
      // '*' is 0 in pass 1, where the org's operand is not yet known, and $30 in pass 2.
      {"value changed between the passes", " org later\n if *\n fcb 1\n endif\nlater equ $30\n",
       "\"patch.asm\", Line 3: Error: Condition differs from pass 1\n"},
  };
  for (const Case& c : cases) {
    const StoredOutcome o = run_patch_from_20(c.source);
    EXPECT_EQ(c.err, o.run.err) << c.what;
    EXPECT_NE(0, o.run.status) << c.what;
  }
}

// Each patch file has its own conditionals: an if cannot end in the next file.
TEST_F(ConditionalTest, AnIfEndsInItsOwnPatchFile) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " if 0\n");
  write_file("b.asm", " endif\n");
  const RunResult r = run_tool({"-q", "rom.vec", "a.asm", "b.asm"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "\"a.asm\", Line 1: Error: No endif for the if on line 1\n"
      "\"b.asm\", Line 1: Error: endif without if\n",
      r.err);
}

// Lines not assembled are listed with neither address nor bytes; the conditional lines
// themselves show no address either.
TEST_F(ConditionalTest, ListingShowsSkippedLinesBare) {
  const StoredOutcome o =
      run_patch_from_20(" if 0\nx fcb 1\n else\ny fcb 2\n endif\n", {"-q", "-l"});
  EXPECT_EQ("", o.run.err);
  // clang-format off
  EXPECT_EQ("0001 0020                     org $20\n"
            "0002                          if 0\n"
            "0003                         x fcb 1\n"
            "0004                          else\n"
            "0005 0020 02                 y fcb 2\n"
            "0006                          endif\n",
            read_file("rom.lst"));
  // clang-format on
}

}  // namespace
