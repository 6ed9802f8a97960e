// front/include_file_test.cpp: include through whole runs: paths, nesting, forward references
// across files and a file included twice, reports and the listing, the limits, and outputs.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class IncludeTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    write_file("rom.vec", cart_rom(64));
  }

  // Runs main.asm quietly with the extra options first.
  RunResult run_main(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("rom.vec");
    args.push_back("main.asm");
    return run_tool(args);
  }

  // The image bytes from $20 on, as many as expected has.
  std::string image_at_20(std::size_t count) {
    return read_file("-patched.vec").substr(0x20, count);
  }

  void make_dir(const std::string& name) {
    ASSERT_EQ(0, mkdir((scratch_ + "/" + name).c_str(), 0755));
  }
};

// A relative path is taken from the directory of the file that names it, at every depth.
TEST_F(IncludeTest, RelativePathsFollowTheIncludingFile) {
  make_dir("src");
  make_dir("src/lib");
  make_dir("inc");
  write_file("main.asm", " org $20\n include \"src/a.asm\"\n fcb 4\n");
  write_file("src/a.asm", " fcb 1\n include \"lib/b.asm\"\n fcb 3\n");
  write_file("src/lib/b.asm", " fcb 2\n include \"../../inc/c.asm\"\n");
  write_file("inc/c.asm", " include \"" + scratch_ + "/inc/d.asm\"\n");  // absolute
  write_file("inc/d.asm", " fcb $DD\n");
  const RunResult r = run_main();
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string("\x01\x02\xDD\x03\x04", 5), image_at_20(5));
}

// Forward references both ways across files, and a file included twice that refers forward
// the first time and backward the second: each include has its own file number, so pass 2
// forces the extended form on exactly the lines pass 1 did.
TEST_F(IncludeTest, ForwardReferencesAcrossFilesAndAFileIncludedTwice) {
  write_file("main.asm",
             " org $20\n"
             " include \"use.inc\"\n"
             " lda inside\n"  // defined in defs.inc, further down
             " include \"defs.inc\"\n"
             " include \"use.inc\"\n"
             " lda inside\n");
  write_file("use.inc", "* uses later\n lda later\n");
  write_file("defs.inc", "inside equ $34\nlater equ $12\n");
  const RunResult r = run_main();
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string("\xB6\x00\x12"
                        "\xB6\x00\x34"
                        "\x96\x12"
                        "\x96\x34",
                        10),
            image_at_20(10));
}

TEST_F(IncludeTest, ReportsNameTheIncludedFileAndItsLines) {
  write_file("main.asm", " nop\n include \"bad.inc\"\n bogus1\n");
  write_file("bad.inc", "* comment\n bogus2\n");
  const RunResult r = run_main();
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "\"bad.inc\", Line 2: Error: Unrecognized Mnemonic \"bogus2\"\n"
      "\"main.asm\", Line 3: Error: Unrecognized Mnemonic \"bogus1\"\n",
      r.err);
}

TEST_F(IncludeTest, Errors) {
  make_dir("dir");
  write_file("self.asm", " include \"self.asm\"\n");
  struct Case {
    const char* what;
    const char* source;
    const char* err;
  };
  const Case cases[] = {
      {"missing file", " include \"none.inc\"\n",
       "\"main.asm\", Line 1: Error: Can't find include file \"none.inc\" - tried \"none.inc\"\n"},
      {"directory", " include \"dir\"\n",
       "\"main.asm\", Line 1: Error: Can't open include file \"dir\" - Is a directory\n"},
      {"no path", " include\n", "\"main.asm\", Line 1: Error: Missing file name\n"},
      {"no quotes, no file", " include x.inc ; the comment\n",
       "\"main.asm\", Line 1: Error: Can't find include file \"x.inc\" - tried \"x.inc\"\n"},
      {"no closing quote", " include \"x.inc\n",
       "\"main.asm\", Line 1: Error: Missing closing quote in \"x.inc\n"},
      // A file still being read is not read again, whatever path names it.
      {"a file that includes itself", " include \"self.asm\"\n",
       "\"self.asm\", Line 1: Error: Recursive include of \"self.asm\"\n"},
      {"a patch file that includes itself", " include \"./main.asm\"\n",
       "\"main.asm\", Line 1: Error: Recursive include of \"./main.asm\"\n"},
      {"through another file", " include \"ping.inc\"\n",
       "\"pong.inc\", Line 1: Error: Recursive include of \"ping.inc\"\n"},
      // An if must end in its own file, both ways.
      {"if left open in an included file", " include \"open.inc\"\n endif\n",
       "\"open.inc\", Line 1: Error: No endif for the if on line 1\n"
       "\"main.asm\", Line 2: Error: endif without if\n"},
      {"endif of the including file's if", " if 1\n include \"close.inc\"\n endif\n",
       "\"close.inc\", Line 1: Error: endif without if\n"},
  };
  write_file("open.inc", " if 1\n");
  write_file("ping.inc", " include \"pong.inc\"\n");
  write_file("pong.inc", " include \"ping.inc\"\n");
  write_file("close.inc", " endif\n");
  for (const Case& c : cases) {
    write_file("main.asm", c.source);
    const RunResult r = run_main();
    EXPECT_EQ(c.err, r.err) << c.what;
    EXPECT_NE(0, r.status) << c.what;
  }
}

// Seventeen different files, each including the next: the seventeenth include is refused
// where it stands.
TEST_F(IncludeTest, NestingDeeperThanSixteenIsRefused) {
  for (int depth = 1; depth <= 17; ++depth)
    write_file("d" + std::to_string(depth) + ".inc",
               " include \"d" + std::to_string(depth + 1) + ".inc\"\n");
  write_file("main.asm", " include \"d1.inc\"\n");
  const RunResult r = run_main();
  EXPECT_EQ("\"d16.inc\", Line 1: Error: Includes nested deeper than 16\n", r.err);
  EXPECT_NE(0, r.status);
}

// A file read to its end may be included again, beside itself.
TEST_F(IncludeTest, AFinishedFileMayBeIncludedAgain) {
  write_file("byte.inc", " fcb 7\n");
  write_file("main.asm", " org $20\n include \"byte.inc\"\n include \"byte.inc\"\n");
  const RunResult r = run_main();
  EXPECT_EQ("", r.err);
  EXPECT_EQ(std::string("\x07\x07", 2), image_at_20(2));
}

TEST_F(IncludeTest, NestingOfSixteenIsRead) {
  for (int depth = 1; depth <= 16; ++depth)
    write_file("n" + std::to_string(depth) + ".inc",
               " fcb " + std::to_string(depth) + "\n" +
                   (depth < 16 ? " include \"n" + std::to_string(depth + 1) + ".inc\"\n" : ""));
  write_file("main.asm", " org $20\n include \"n1.inc\"\n");
  const RunResult r = run_main();
  EXPECT_EQ("", r.err);
  EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16),
            image_at_20(16));
}

TEST_F(IncludeTest, IncludesPerPassAreLimited) {
  write_file("empty.inc", "");
  std::string main;
  for (int i = 0; i <= 4096; ++i) main += " include \"empty.inc\"\n";
  write_file("main.asm", main);
  const RunResult r = run_main();
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"main.asm\", Line 4097: Error: More than 4096 includes\n", r.err);
}

// Lines in a branch not taken are not read, an include among them included.
TEST_F(IncludeTest, IncludeInsideConditionals) {
  write_file("fast.inc", "speed equ 2\n");
  write_file("main.asm",
             " org $20\n"
             "FAST equ 1\n"
             " ifdef FAST\n"
             " include \"fast.inc\"\n"
             " else\n"
             " include \"missing.inc\"\n"
             " endif\n"
             " fcb speed\n");
  const RunResult r = run_main();
  EXPECT_EQ("", r.err);
  EXPECT_EQ("\x02", image_at_20(1));
}

// The include line is listed, then the included lines with their own numbers, then the
// including file goes on; a page header names the file being read.
TEST_F(IncludeTest, Listing) {
  write_file("main.asm", " org $20\n include \"inc.asm\"\n fcb 2\n");
  write_file("inc.asm", " page\n fcb 1\n");
  const RunResult r = run_main({"-l"});
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ("0001 0020                     org $20\n"
            "0002                          include \"inc.asm\"\n"
            "\finc.asm   " + std::string(35, ' ') + "page   2\n"
            "0002 0020 01                  fcb 1\n"
            "0003 0021 02                  fcb 2\n",
            read_file("rom.lst"));
  // clang-format on
}

// The end of an included file ends the pending S1 record, as the end of a patch file does.
TEST_F(IncludeTest, IncludedFileEndsTheRecord) {
  write_file("main.asm", " org $20\n fcb 1\n include \"inc.asm\"\n fcb 3\n");
  write_file("inc.asm", " fcb 2\n");
  const RunResult r = run_main({"-S"});
  EXPECT_EQ("", r.err);
  EXPECT_EQ("S10500200102D7\nS104002203D6\nS9030000FC\n", read_file("rom.s19.tmp"));
}

// An output path that names an included file is refused before any output is made.
TEST_F(IncludeTest, OutputNamingAnIncludedFileIsRefused) {
  write_file("main.asm", " include \"rom.lst\"\n");
  write_file("rom.lst", " fcb 1\n");
  const RunResult r = run_main({"-l"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: Output file \"rom.lst\" is the input file \"rom.lst\"\n\n", r.err);
  EXPECT_EQ(" fcb 1\n", read_file("rom.lst"));
  EXPECT_FALSE(file_exists("-patched.vec"));
}

// Under fuzzing a path named by the source is confined to a plain name in the current
// directory, so an include reaches no other directory.
TEST_F(IncludeTest, FuzzingConfinesTheIncludedPath) {
  make_dir("sub");
  write_file("sub/x.inc", " fcb 1\n");
  FuzzCase fuzz_case;
  fuzz_case.files = {{"rom.vec", cart_rom(64)},
                     {"p1.asm", " org $20\n include \"sub/x.inc\"\n"},
                     {"sub_x.inc", " fcb 2\n"}};
  fuzz_case.args = {"cartpatch", "-q", "rom.vec", "p1.asm"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, run_case(fuzz_case));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("\x02", image_at_20(1));
}

}  // namespace

namespace {

// A relative name is looked for beside the including file, then in each -I folder in order,
// then in the current directory; '\' separates folders like '/'; and in each place a name
// that differs only in letter case is found when it matches one entry.
TEST_F(IncludeTest, SearchOrderAndLetterCase) {
  std::filesystem::create_directories(scratch_ + "/src");
  std::filesystem::create_directories(scratch_ + "/inc1");
  std::filesystem::create_directories(scratch_ + "/inc2/Sub");
  write_file("src/main.asm",
             " org $20\n include one.inc\n include \"two.inc\"\n"
             " include sub\\three.inc\n include \"FOUR.INC\"\n include five.inc\n");
  write_file("src/one.inc", " fcb 1\n");     // beside the including file
  write_file("inc1/one.inc", " fcb $EE\n");  // not reached
  write_file("inc1/two.inc", " fcb 2\n");
  write_file("inc2/two.inc", " fcb $EE\n");
  write_file("inc2/Sub/Three.inc", " fcb 3\n");
  write_file("inc2/four.inc", " fcb 4\n");
  write_file("five.inc", " fcb 5\n");  // the current directory
  write_file("rom.vec", cart_rom(64));
  const RunResult r = run_tool({"-q", "-I", "inc1", "-Iinc2", "rom.vec", "src/main.asm"});
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string("\x01\x02\x03\x04\x05", 5), read_file("-patched.vec").substr(0x20, 5));
}

// Two entries that differ only in letter case leave the choice open: an error names them.
TEST_F(IncludeTest, TwoEntriesAlikeButForCaseAreAnError) {
  write_file("Tile.inc", " fcb 1\n");
  write_file("TILE.inc", " fcb 2\n");
  write_file("main.asm", " include tile.inc\n");
  const RunResult r = run_main();
  EXPECT_EQ(
      "\"main.asm\", Line 1: Error: \"tile.inc\" matches more than one file in \".\": "
      "\"TILE.inc\" \"Tile.inc\"\n",
      r.err);
  EXPECT_NE(0, r.status);
}

// A name not found anywhere is an error naming every place looked in.
TEST_F(IncludeTest, NotFoundNamesEveryPlace) {
  std::filesystem::create_directories(scratch_ + "/src");
  write_file("src/main.asm", " include none.inc\n");
  write_file("rom.vec", cart_rom(64));
  const RunResult r = run_tool({"-q", "--include-dir=lib/", "rom.vec", "src/main.asm"});
  EXPECT_EQ(
      "\"src/main.asm\", Line 1: Error: Can't find include file \"none.inc\" - tried "
      "\"src/none.inc\", \"lib/none.inc\", \"none.inc\"\n",
      r.err);
}

}  // namespace
