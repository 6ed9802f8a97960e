// diagnostics_test.cpp: the form of each report, its pass gating, the position prefix
// at each point of a run, and the plain trace write. Whole lines are compared.
#include <string>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class DiagnosticsTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    run().command.program_name = "cartpatch";
    run().command.files = {"rom.vec", "a.asm", "b.asm"};
    run().command.patch_file_count = 2;
    run().position.file_number = 2;
    run().position.line_number = 12;
  }

  // What one call of report wrote to standard error.
  template <typename Report>
  static std::string captured(Report report) {
    // The report runs between the start and the end of the capture, so the string holds exactly
    // what that one call wrote and nothing written before it.
    testing::internal::CaptureStderr();
    report();
    return testing::internal::GetCapturedStderr();
  }
};

// error prints and counts in the fixture's starting pass and in pass 2 alike, so the count goes
// from 1 to 2.
TEST_F(DiagnosticsTest, ErrorNamesFileAndLineAndCounts) {
  EXPECT_EQ("\"b.asm\", Line 12: Error: Bad thing 7\n",
            captured([this] { error(run(), "Bad thing %d", 7); }));
  EXPECT_EQ(1, error_count(run()));
  run().pass = 2;
  EXPECT_EQ("\"b.asm\", Line 12: Error: x\n", captured([this] { error(run(), "x"); }));
  EXPECT_EQ(2, error_count(run()));
}

// The fixture's starting pass and pass 0 both print, and pass 2 prints nothing. No warning adds to
// the error count.
TEST_F(DiagnosticsTest, WarnPrintsInPassOneOnly) {
  EXPECT_EQ("\"b.asm\", Line 12: Warning: Odd $1f\n",
            captured([this] { warn(run(), "Odd $%x", 0x1F); }));
  run().pass = 0;
  EXPECT_EQ("\"b.asm\", Line 12: Warning: w\n", captured([this] { warn(run(), "w"); }));
  run().pass = 2;
  EXPECT_EQ("", captured([this] { warn(run(), "w"); }));
  EXPECT_EQ(0, error_count(run()));
}

// Unlike warn, warn_any_pass still prints in pass 2, and it too leaves the error count at zero.
TEST_F(DiagnosticsTest, WarnAnyPassPrintsInPassTwo) {
  run().pass = 2;
  EXPECT_EQ(
      "\"b.asm\", Line 12: Warning: Comment does not start with comment symbol\n",
      captured([this] { warn_any_pass(run(), "Comment does not start with comment symbol"); }));
  EXPECT_EQ(0, error_count(run()));
}

// info is silent in the starting pass, prints with the position prefix in pass 2, and is silenced
// again by quiet even in pass 2.
TEST_F(DiagnosticsTest, InfoPrintsOutsidePassOneUnlessQuiet) {
  EXPECT_EQ("", captured([this] { info(run(), "i"); }));
  run().pass = 2;
  EXPECT_EQ("\"b.asm\", Line 12: CRCs match - safe to patch. ($abc)\n",
            captured([this] { info(run(), "CRCs match - safe to patch. ($%x)", 0xABC); }));
  run().options.quiet = 1;
  EXPECT_EQ("", captured([this] { info(run(), "i"); }));
}

// In debug mode, debug prints in the starting pass as well, whereas info does not. trace writes
// its text bare.
TEST_F(DiagnosticsTest, DebugAndTraceOnlyInDebugMode) {
  EXPECT_EQ("", captured([this] { debug(run(), "d"); }));
  EXPECT_EQ("", captured([this] { trace(run(), "t\n"); }));
  run().options.debug = 1;
  EXPECT_EQ("\"b.asm\", Line 12: File 2 make_pass\n",
            captured([this] { debug(run(), "File %d make_pass", 2); }));
  // trace adds neither prefix nor line end
  EXPECT_EQ("Ffn stat=4 ", captured([this] { trace(run(), "Ffn stat=%d ", 4); }));
  run().pass = 2;
  EXPECT_EQ("\"b.asm\", Line 12: d\n", captured([this] { debug(run(), "d"); }));
}

// fatal only throws: the formatted text travels in the FatalError and nothing reaches standard
// error or the error count, so the catcher decides what is printed.
TEST_F(DiagnosticsTest, FatalThrowsTheFormattedMessageAndPrintsNothing) {
  testing::internal::CaptureStderr();
  try {
    fatal("Can't create temp file \"%s\"", "Fwd_refs");
    ADD_FAILURE() << "fatal returned";
  } catch (const FatalError& failure) {
    EXPECT_STREQ("Can't create temp file \"Fwd_refs\"", failure.what());
  }
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(0, error_count(run()));
}

// Which parts of the prefix appear, following the file count, file number and line number
// through a run.
TEST_F(DiagnosticsTest, PrefixFollowsThePointOfTheRun) {
  struct Case {
    const char* point;
    int32_t n_files;
    int32_t cfn;
    int32_t line_num;
    const char* expected;
  };
  const Case cases[] = {
      // clang-format off
      // point                          files cfn line expected
      {"before the file list",          0,    0,  0,   "Error: e\n"},
      {"before the file list, line",    0,    1,  5,   "Line 5: Error: e\n"},
      {"file list set, before pass 1",  2,    0,  0,   "\"rom.vec\", Error: e\n"},
      {"first patch file, no line yet", 2,    1,  0,   "\"a.asm\", Error: e\n"},
      {"first patch file, line 3",      2,    1,  3,   "\"a.asm\", Line 3: Error: e\n"},
      {"second patch file, line 12",    2,    2,  12,  "\"b.asm\", Line 12: Error: e\n"},
      {"after the last file",           2,    3,  12,  "Line 12: Error: e\n"},
      {"after a last file that failed", 2,    3,  0,   "Error: e\n"},
      {"between the passes",            2,    0,  12,  "\"rom.vec\", Line 12: Error: e\n"},
      {"negative line number",          2,    1,  -1,  "\"a.asm\", Line -1: Error: e\n"},
      // clang-format on
  };
  for (const Case& c : cases) {
    run().command.patch_file_count = c.n_files;
    run().position.file_number = c.cfn;
    run().position.line_number = c.line_num;
    EXPECT_EQ(c.expected, captured([this] { error(run(), "e"); })) << c.point;
  }
}

// The file name and the argument both contain % directives, and both must come out literally
// rather than being read as a format.
TEST_F(DiagnosticsTest, ArgumentsWithPercentSignsArePrintedAsGiven) {
  run().command.files[2] = "100%s.asm";
  EXPECT_EQ("\"100%s.asm\", Line 12: Error: Unrecognized Mnemonic \"%d\"\n",
            captured([this] { error(run(), "Unrecognized Mnemonic \"%s\"", "%d"); }));
}

TEST_F(DiagnosticsTest, FormatBuildsLongTexts) {
  const std::string long_text(1000, 'x');
  EXPECT_EQ("<" + long_text + ">", string_printf("<%s>", long_text.c_str()));
  EXPECT_EQ("", string_printf("%s", ""));
  // %x prints -1 as its 32-bit unsigned form, ffffffff.
  EXPECT_EQ("7f ffffffff", string_printf("%x %x", 0x7F, -1));
}

// With debug mode off, trace must not even evaluate its arguments: it costs nothing per line.
TEST_F(DiagnosticsTest, TraceFormatsNothingOutsideDebugMode) {
  int evaluated = 0;
  // The counter would rise if trace evaluated its arguments; it stays at 0 until debug mode is on
  // and then becomes 1.
  const auto count = [&evaluated] { return ++evaluated; };
  EXPECT_EQ("", captured([&] { trace(run(), "%d\n", count()); }));
  EXPECT_EQ(0, evaluated);
  run().options.debug = 1;
  EXPECT_EQ("1\n", captured([&] { trace(run(), "%d\n", count()); }));
}

// While buffered, every route to standard error keeps its order and nothing is written
// until the flush; texts longer than the buffer go out in order too.
TEST_F(DiagnosticsTest, BufferedStandardErrorKeepsTheOrder) {
  run().options.debug = 1;
  // This text is longer than the buffer, so it tests output that cannot fit in one buffered write.
  const std::string huge(STDERR_BUFFER_SIZE + 10, 'h');
  testing::internal::CaptureStderr();
  buffer_stderr(run(), true);
  trace(run(), "t1 ");
  error(run(), "e");
  stderr_printf(run(), "<<<%s>>>\n", "x");
  debug(run(), "d");
  // While buffering is on, nothing has reached standard error yet, whichever of the four routes
  // wrote it.
  const std::string early = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  flush_stderr_buffer(run());
  trace(run(), "%s", huge.c_str());
  trace(run(), "t2\n");
  // Turning buffering off leaves nothing behind: t2 is written before the unbuffered t3.
  buffer_stderr(run(), false);
  trace(run(), "t3\n");
  EXPECT_EQ("", early);
  EXPECT_EQ("t1 \"b.asm\", Line 12: Error: e\n<<<x>>>\n\"b.asm\", Line 12: d\n" + huge + "t2\nt3\n",
            testing::internal::GetCapturedStderr());
}

}  // namespace
