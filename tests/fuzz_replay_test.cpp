// fuzz_replay_test.cpp: the decoding of fuzz inputs, the confinement of the paths they name,
// and the replay of every saved crash input in tests/fuzz_regressions/ through the same steps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "confined_path.hpp"
#include "fuzz_input.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// The size is passed along with the data, so NUL bytes inside the string reach the decoder, and
// the bytes are handed over as unsigned values.
FuzzCase decode_run(const std::string& input) {
  return decode_run_input(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// Same as decode_run, for the target that reads a command line instead of a header and patch text.
FuzzCase decode_cmdline(const std::string& input) {
  return decode_cmdline_input(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// The header bytes, then the patch text.
std::string run_input(uint8_t options, uint8_t flags, uint8_t units, uint8_t rest,
                      const std::string& text) {
  // Built from an initializer list of four chars, so a zero byte is kept as a byte of the header
  // rather than ending it, and values from 0x80 up keep their bit pattern.
  return std::string{static_cast<char>(options), static_cast<char>(flags), static_cast<char>(units),
                     static_cast<char>(rest)} +
         text;
}

using FuzzInputTest = AsmTest;

// In the cases, the ROM size is units * 32 + rest: units 1 and rest 3 give 35, and 0xFD and 0xFF
// give 8127. Units 0xFE and 0xFF are special and give 0x10000 and 0x10001. Options 0xFF turns on
// eight flags, flag 0x01 adds -D, 0x02 splits the text at the first NUL into two files, and 0x10
// chooses the as09 syntax.
TEST_F(FuzzInputTest, RunHeaderChoosesOptionsRomAndPatchFiles) {
  const struct {
    std::string input;
    Args args;
    std::size_t rom_size;
    std::vector<std::string> patches;  // contents of p1.asm, p2.asm
  } cases[] = {
      {"", {"cartpatch", "rom.vec", "p1.asm"}, 0, {""}},
      {"\x01", {"cartpatch", "-l", "rom.vec", "p1.asm"}, 0, {""}},
      {run_input(0xFF, 0x01, 1, 3, " nop\n"),
       {"cartpatch", "-l", "-c", "-s", "-x", "-b", "-S", "-w", "-q", "-D", "rom.vec", "p1.asm"},
       35,
       {" nop\n"}},
      {run_input(0, 0x02, 0, 0, std::string(" nop\n\0 rts\n", 11)),
       {"cartpatch", "rom.vec", "p1.asm", "p2.asm"},
       0,
       {" nop\n", " rts\n"}},
      // Without the two-file bit a NUL is just a byte of the one patch file.
      {run_input(0, 0, 0, 0, std::string("a\0b", 3)),
       {"cartpatch", "rom.vec", "p1.asm"},
       0,
       {std::string("a\0b", 3)}},
      // With it but no NUL there is only one file.
      {run_input(0, 0x02, 0, 0, "ab"), {"cartpatch", "rom.vec", "p1.asm"}, 0, {"ab"}},
      {run_input(0, 0x10, 0, 0, " nop 2\n"),
       {"cartpatch", "--syntax=as09", "rom.vec", "p1.asm"},
       0,
       {" nop 2\n"}},
      {run_input(0, 0, 0xFD, 0xFF, ""), {"cartpatch", "rom.vec", "p1.asm"}, 0xFD * 32 + 31, {""}},
      {run_input(0, 0, 0xFE, 0, ""), {"cartpatch", "rom.vec", "p1.asm"}, 0x10000, {""}},
      {run_input(0, 0, 0xFF, 0, ""), {"cartpatch", "rom.vec", "p1.asm"}, 0x10001, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const FuzzCase decoded = decode_run(c.input);
    ASSERT_FALSE(decoded.rejected);
    EXPECT_EQ(c.args, decoded.args);
    // The ROM always comes first in files, followed by one entry per patch, which is why one is
    // added to the patch count.
    ASSERT_EQ(c.patches.size() + 1, decoded.files.size());
    EXPECT_EQ("rom.vec", decoded.files[0].first);
    EXPECT_EQ(c.rom_size, decoded.files[0].second.size());
    for (std::size_t i = 0; i < c.patches.size(); ++i)
      EXPECT_EQ(c.patches[i], decoded.files[i + 1].second);
  }
}

// A ROM of one unit is the 32-byte cartridge; flag 0x04 changes its first five bytes, and 0x08
// keeps them but fills the other 27 with 0xFF.
TEST_F(FuzzInputTest, RomIsACartridgeUnlessTheMarkIsSpoilt) {
  const std::string rom = decode_run(run_input(0, 0, 1, 0, "")).files[0].second;
  EXPECT_EQ(cart_rom(32), rom);
  const std::string spoilt = decode_run(run_input(0, 0x04, 1, 0, "")).files[0].second;
  EXPECT_NE("g GCE", spoilt.substr(0, 5));
  const std::string erased = decode_run(run_input(0, 0x08, 1, 0, "")).files[0].second;
  EXPECT_EQ("g GCE" + std::string(27, '\xFF'), erased);
}

// Source lines with count directives that emit one byte per count, in every spelling.
std::string repeat_lines(std::size_t count) {
  // The four lines are taken in turn, so a count of 5 gives zmb, FILL, bsz, Zmb and then zmb
  // again.
  static const char* const LINES[] = {" zmb 9\n", " FILL 1,2\n", " bsz 3\n", "x Zmb 1\n"};
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += LINES[i % std::size(LINES)];
  return text;
}

// The cases show the limits: MAX_REPEAT_WORDS counting lines pass and one more is refused. A
// single include passes, but two includes, or an include with one counting line, are refused. A
// macro definition behaves the same way as an include here.
TEST_F(FuzzInputTest, InputsOverTheWorkBoundsAreRejected) {
  const struct {
    std::string input;
    bool rejected;
  } cases[] = {
      {run_input(0, 0, 0, 0, std::string(MAX_PATCH_TEXT, 'x')), false},
      {run_input(0, 0, 0, 0, std::string(MAX_PATCH_TEXT + 1, 'x')), true},
      {run_input(0, 0, 0, 0, repeat_lines(MAX_REPEAT_WORDS)), false},
      {run_input(0, 0, 0, 0, repeat_lines(MAX_REPEAT_WORDS + 1)), true},
      {run_input(0, 0, 0, 0, repeat_lines(MAX_REPEAT_WORDS + 3)), true},
      {run_input(0, 0, 0, 0, " include \"p1.asm\"\n"), false},
      {run_input(0, 0, 0, 0, " INCLUDE \"p1.asm\"\n include \"p1.asm\"\n"), true},
      {run_input(0, 0, 0, 0, " include \"p1.asm\"\n" + repeat_lines(1)), true},
      // nop and rmb take a count only in the as09 syntax.
      {run_input(0, 0, 0, 0, " nop\n nop\n rmb 1\n"), false},
      {run_input(0, 0x10, 0, 0, " nop 9\n rmb 9\n"), false},
      {run_input(0, 0x10, 0, 0, " nop 9\n nop 9\n rmb 9\n"), true},
      {run_input(0, 0, 0, 0, "m macro\n endm\n m\n"), false},
      {run_input(0, 0, 0, 0, "m MACRO\n include \"p1.asm\"\n endm\n"), true},
      {run_input(0, 0, 0, 0, "m macro\n endm\n" + repeat_lines(1)), true},
  };
  for (const auto& c : cases) {
    // The trace skips the header and shows at most 40 bytes of text, since some inputs run to
    // MAX_PATCH_TEXT bytes.
    SCOPED_TRACE(testing::PrintToString(c.input.substr(RUN_HEADER_SIZE, 40)));
    EXPECT_EQ(c.rejected, decode_run(c.input).rejected);
  }
  EXPECT_FALSE(decode_cmdline(std::string(MAX_CMDLINE_INPUT, 'a')).rejected);
  EXPECT_TRUE(decode_cmdline(std::string(MAX_CMDLINE_INPUT + 1, 'a')).rejected);
  // Each newline ends one argument, so N newlines give N empty arguments; "\n" gives exactly one.
  EXPECT_FALSE(decode_cmdline(std::string(MAX_ARGUMENTS, '\n')).rejected);
  EXPECT_TRUE(decode_cmdline(std::string(MAX_ARGUMENTS + 1, '\n')).rejected);
}

TEST_F(FuzzInputTest, CommandLineSplitsOnNulAndNewline) {
  const struct {
    std::string input;
    Args args;
  } cases[] = {
      {"", {"cartpatch"}},
      {"-l\nrom.vec\npatch.asm", {"cartpatch", "-l", "rom.vec", "patch.asm"}},
      {"-l\nrom.vec\npatch.asm\n", {"cartpatch", "-l", "rom.vec", "patch.asm"}},
      {std::string("rom.vec\0\0patch.asm", 18), {"cartpatch", "rom.vec", "", "patch.asm"}},
      {"\n", {"cartpatch", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const FuzzCase decoded = decode_cmdline(c.input);
    EXPECT_EQ(c.args, decoded.args);
    // The decoded argument list does not affect the files: they are always rom.vec and patch.asm.
    ASSERT_EQ(2u, decoded.files.size());
    EXPECT_EQ("rom.vec", decoded.files[0].first);
    EXPECT_EQ("patch.asm", decoded.files[1].first);
  }
}

// In file arguments each '/' becomes '_', so "../x.asm" turns into ".._x.asm", while options and a
// lone "-" are left unchanged.
TEST_F(FuzzInputTest, FileArgumentsBecomePlainNamesAndOptionsStay) {
  run().confine_paths = true;
  const struct {
    Args args;
    Args confined;
  } cases[] = {
      {{"cartpatch", "-l", "--list", "/etc/passwd", "../x.asm", "-"},
       {"cartpatch", "-l", "--list", "_etc_passwd", ".._x.asm", "-"}},
      // An empty argument ends the options, so it is the ROM.
      {{"cartpatch", "-l", "", "-/x"}, {"cartpatch", "-l", "_", "-_x"}},
      {{"cartpatch", "-D/x"}, {"cartpatch", "-D/x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.confined, confine_arguments(run(), c.args));
}

// An input that names paths outside the directory writes only plain names inside it, and
// the work file is gone after the run as it would be after the process.
TEST_F(FuzzInputTest, RunStaysInTheCurrentDirectory) {
  // The escape name is this scratch directory's own name plus "-escape", so an unconfined "../"
  // would put the image next to it in the parent directory.
  const fs::path outside = fs::path(scratch_).parent_path();
  const std::string escape = fs::path(scratch_).filename().string() + "-escape";
  const std::string text = " name \"../" + escape + "\"\n fcb 1\n";
  testing::internal::CaptureStderr();
  // Options 0x01 adds -l, which is why rom.lst is expected; stderr is captured only to keep the
  // run quiet.
  const int status = run_case(decode_run(run_input(0x01, 0, 1, 0, text)));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, status);
  EXPECT_TRUE(file_exists(".._" + escape + "-patched.vec"));
  EXPECT_TRUE(file_exists("rom.lst"));
  EXPECT_FALSE(file_exists("Fwd_refs"));
  EXPECT_FALSE(fs::exists(outside / (escape + "-patched.vec")));

  testing::internal::CaptureStderr();
  // "../rom.vec" is confined to ".._rom.vec", which does not exist, so the run fails with status 1
  // and its message names the confined file.
  const int missing = run_case(decode_cmdline("../rom.vec\n/patch.asm"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, missing);
  EXPECT_NE(std::string::npos, err.find("\".._rom.vec\"")) << err;
}

TEST_F(FuzzInputTest, EmptyingTheDirectoryRemovesEveryFile) {
  // A file named with a leading '-' is included so that emptying has to remove it as well.
  write_file("a", "1");
  write_file("-patched.vec", "2");
  empty_current_directory();
  EXPECT_TRUE(fs::is_empty(scratch_));
}

// Saved inputs: tests/fuzz_regressions/run/* and cmdline/*, decoded as the target of that
// name does. Each must complete; the sanitizer build catches the memory errors.
TEST_F(FuzzInputTest, SavedCrashInputsComplete) {
  // Target folders that do not exist are skipped, so having no saved inputs passes.
  const fs::path root = fs::path(CARTPATCH_SOURCE_DIR) / "tests" / "fuzz_regressions";
  const struct {
    const char* folder;
    FuzzCase (*decode)(const std::string&);
  } targets[] = {{"run", decode_run}, {"cmdline", decode_cmdline}};
  for (const auto& target : targets) {
    if (!fs::is_directory(root / target.folder)) continue;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(root / target.folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    // Sorting gives a fixed replay order, because directory_iterator lists entries in no set
    // order.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      SCOPED_TRACE(input.string());
      std::ifstream in(input, std::ios::binary);
      // The file is read in binary mode, so NUL and CR bytes reach the decoder unchanged.
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      testing::internal::CaptureStderr();
      run_case(target.decode(bytes));
      testing::internal::GetCapturedStderr();
      // The status and messages are ignored, since completing the run is the only check. Emptying
      // the directory after each input stops the files one input writes from being read by the
      // next.
      empty_current_directory();
    }
  }
}

}  // namespace
