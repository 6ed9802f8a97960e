// directives/assertions_test.cpp: assert, error and warning report once, in pass 2, where
// forward references have their values; a malformed assertion is an error, never a pass.
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

using AssertionTest = AsmTest;

// One assertion case: a patch source, the exit status and the exact standard error expected when
// it is run with -q; what names the case in failure messages.
struct CheckCase {
  const char* what;
  const char* source;
  int status;
  const char* err;  // standard error with -q
};

// In the forward-reference cases, last sits at $10 after org, so in pass 2 last<=$20 holds and
// last<$10 fails. "assert 2 = 5" is reported as trailing text rather than taken as 2, which would
// pass. An error inside "if 0" is never reported.
const CheckCase kCheckCases[] = {
    {"a true assertion", " assert 1\n", 0, ""},
    {"a false one", " org $10\n assert 0\n", 1, "\"patch.asm\", Line 2: Error: Assertion failed\n"},
    {"with its message", " org $7F10\n assert *<=$7F00,\"routine overruns the free block\"\n", 1,
     "\"patch.asm\", Line 2: Error: Assertion failed: routine overruns the free block\n"},
    {"a forward reference", " assert last<=$20,\"too long\"\n org $10\nlast fcb 1\n", 0, ""},
    {"a forward reference that fails", " assert last<$10\n org $10\nlast fcb 1\n", 1,
     "\"patch.asm\", Line 1: Error: Assertion failed\n"},
    {"a comment after it", " assert 1 ; fine\n", 0, ""},
    {"text after the expression", " assert 1 x\n", 1,
     "\"patch.asm\", Line 1: Error: Unexpected text after assertion: x\n"},
    {"a typo that would pass", " assert 2 = 5\n", 1,
     "\"patch.asm\", Line 1: Error: Unexpected text after assertion: = 5\n"},
    {"text after the message", " assert 1,\"m\" x\n", 1,
     "\"patch.asm\", Line 1: Error: Unexpected text after assertion: x\n"},
    {"a message without quotes", " assert 0,message\n", 1,
     "\"patch.asm\", Line 1: Error: Missing quotes around \"message\"\n"},
    {"an error", " fcb 1\n error \"not for this version\"\n", 1,
     "\"patch.asm\", Line 2: Error: not for this version\n"},
    {"an error in a branch not taken", " if 0\n error \"never\"\n endif\n", 0, ""},
    {"a warning", " warning \"check the score table\"\n", 0,
     "\"patch.asm\", Line 1: Warning: check the score table\n"},
    {"an error without its message", " error\n", 1,
     "\"patch.asm\", Line 1: Error: Missing message\n"},
};

TEST_F(AssertionTest, ReportOnceInPassTwo) {
  for (const CheckCase& c : kCheckCases) {
    // Each case gets its own run_patch, so no diagnostic or status carries over from an earlier
    // case.
    const RunResult r = run_patch(c.source, {"-q"});
    // Each error case here exits with 1, while a lone warning leaves status 0.
    EXPECT_EQ(c.status, r.status) << c.what;
    EXPECT_EQ(c.err, r.err) << c.what;
  }
}

TEST_F(AssertionTest, AWarningCountsAsAnErrorInStrictMode) {
  // --strict turns a lone warning into status 1; the warning keeps its Warning label and is
  // followed by the notice that no image was written.
  const RunResult r = run_patch(" warning \"check\"\n", {"-q", "--strict"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"patch.asm\", Line 1: Warning: check\nNo image written (--strict)\n", r.err);
}

}  // namespace
