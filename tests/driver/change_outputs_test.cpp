// driver/change_outputs_test.cpp: the .ips, .bps and .map files of whole runs: written beside
// the image only when it is written, and applying a patch file to the ROM gives the image.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "output/patch_appliers.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

using ChangeOutputsTest = AsmTest;

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(ChangeOutputsTest, PatchFilesTurnTheRomIntoTheImage) {
  const struct {
    const char* what;
    const char* source;
    std::size_t rom_size;
  } cases[] = {
      // clang-format off
      {"in place",               " org $10\n fcb 1,2,3\n",                    64},
      {"grown past its end",     " org $100\n fdb $1234\n",                   64},
      {"grown by one byte",      " org $40\n fcb 9\n",                        64},
      {"unchanged",              " org $10\n fcb $10,$11\n",                  64},
      {"whole address space",    " org $fff0\n fill $ab,16\n",                0x10000},
      {"overlapping stores",     " org $20\n fill 7,40\n org $30\n fcb 1\n",  64},
      // clang-format on
  };
  for (const auto& c : cases) {
    const RunResult r = run_patch(c.source, {"-q", "--ips", "--bps", "-m"}, c.rom_size);
    ASSERT_EQ(0, r.status) << c.what << "\n" << r.err;
    const std::vector<uint8_t> rom = bytes_of(cart_rom(c.rom_size));
    const std::vector<uint8_t> image = bytes_of(read_file("-patched.vec"));
    EXPECT_EQ(image, apply_ips(rom, read_file("-patched.ips"))) << c.what;
    EXPECT_EQ(image, apply_bps(rom, read_file("-patched.bps"))) << c.what;
    EXPECT_TRUE(file_exists("rom.map")) << c.what;
    if (std::string(c.what) == "unchanged") {
      EXPECT_EQ("PATCHEOF", read_file("-patched.ips")) << "an empty patch";
    }
  }
}

// The patch files sit beside the image, named after it; the map is named after the ROM.
TEST_F(ChangeOutputsTest, NamesFollowTheImageAndTheRom) {
  ASSERT_EQ(0, ::mkdir((scratch_ + "/out").c_str(), 0755));
  const RunResult r =
      run_patch(" name \"out/game\"\n patch \"fix\"\n fcb 1\n", {"-q", "--ips", "--bps", "-m"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ((std::vector<std::string>{"game-fix.bps", "game-fix.ips", "game-fix.vec"}),
            files_in("out"));
  EXPECT_TRUE(file_exists("rom.map"));
}

// A run with errors writes no patch file and keeps no earlier one from being replaced; the map
// is kept and says no image was written.
TEST_F(ChangeOutputsTest, FailedRunWritesNoPatchFile) {
  write_file("-patched.ips", "earlier");
  const RunResult r = run_patch(" fcb 1\n lda nowhere\n", {"-q", "--ips", "--bps", "-m"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("earlier", read_file("-patched.ips"));
  EXPECT_FALSE(file_exists("-patched.bps"));
  EXPECT_NE(std::string::npos, read_file("rom.map").find("not written"));
}

// A fatal error in pass 2 still leaves a map that says no image was written.
TEST_F(ChangeOutputsTest, FatalErrorLeavesAMapThatSaysSo) {
  const RunResult r = run_patch(" fcb 1\n length need\nneed equ 1000\n", {"-q", "-m", "--ips"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, read_file("rom.map").find("not written"));
  EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.map", "rom.vec"}), files_in());
}

// An output path that is an input is refused before any file is made, the patch files too.
TEST_F(ChangeOutputsTest, PatchFilePathThatIsAnInputIsRefused) {
  write_file("rom.vec", cart_rom(64));
  write_file("-patched.ips", " fcb 1\n");
  const RunResult r = run_tool({"-q", "--ips", "-m", "rom.vec", "-patched.ips"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: Output file \"-patched.ips\" is the input file \"-patched.ips\"\n\n",
            r.err);
  EXPECT_EQ((std::vector<std::string>{"-patched.ips", "rom.vec"}), files_in());
}

}  // namespace
