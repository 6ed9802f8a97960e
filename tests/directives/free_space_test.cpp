// directives/free_space_test.cpp: free, freespace and grow in whole runs: first-fit placement in
// the order read, alignment, bytes org stored, labels used before their block and from other
// files, the sizes pass 1 gave, the as09 optimiser inside a block, and every error.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/run.hpp"
#include "output/patch_appliers.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

constexpr std::size_t ROM_BYTES = 1024;

class FreeSpaceTest : public AsmTest {
 protected:
  using AsmTest::run;
  // Runs the patch over a 1 KiB fixture ROM, quietly.
  RunResult run(const std::string& source, std::vector<std::string> options = {}) {
    options.insert(options.begin(), "-q");
    return run_patch(source, options, ROM_BYTES);
  }
  // The patched image's bytes from address, as hex.
  std::string image_hex(std::size_t address, std::size_t count) {
    const std::string image = read_file("-patched.vec");
    std::vector<uint8_t> bytes;
    for (std::size_t i = address; i < address + count && i < image.size(); ++i)
      bytes.push_back(static_cast<uint8_t>(image[i]));
    return hex_bytes(bytes);
  }
};

struct Placed {
  const char* label;
  int32_t address;
};

// Blocks go one by one, in the order read, to the lowest address where each fits: a later,
// smaller block lands below an earlier one, and the bytes an alignment skips stay free.
TEST_F(FreeSpaceTest, FirstFitInTheOrderRead) {
  const RunResult r =
      run(" free $200,$2FF\n free $100,$10F\n"
          " freespace\nbig fcc \"TWENTY BYTES OF TEXT\"\n"  // 20: not in the 16 at $100
          " freespace\nsmall fcb 1,2,3,4,5,6,7,8\n fcb 1,2,3,4,5,6,7,8\n"  // 16: below big
          " freespace\nten zmb 10\n"                                       // after big
          " freespace 16\naligned fcb 9\n"                                 // $214 rounds up to $220
          " freespace\nafter fcb 7,7\n"  // the two bytes aligned skipped
          " freespace\nempty\n"          // takes no space
          " freespace\nlast fcb 1,2,3,4,5,6,7,8\n");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  const Placed placed[] = {
      // clang-format off
      {"big", 0x200}, {"small", 0x100}, {"ten", 0x214}, {"aligned", 0x220},
      {"after", 0x21E}, {"empty", 0x221}, {"last", 0x221},
      // clang-format on
  };
  for (const Placed& p : placed) EXPECT_EQ(p.address, find_symbol(run(), p.label).value) << p.label;
  EXPECT_EQ("07 08 01 02", image_hex(0x106, 4));
  EXPECT_EQ("07 07 09 01", image_hex(0x21E, 4));
}

// Bytes that ordinary statements store in pass 1 are never free; adjacent and overlapping
// declarations make one block, so a block may span them.
TEST_F(FreeSpaceTest, OrgStoresAreNotFreeAndDeclarationsMerge) {
  const RunResult r =
      run(" free $100,$107\n free $108,$10F\n free $104,$10B\n"
          " org $100\n fcb $AA\n"
          " freespace\nblock zmb 15\n"
          " org $101\n fcb $BB\n");
  // $100 and $101 are stored: 14 bytes left, so the 15-byte block fits nowhere.
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 6: Error: No free space for the 15-byte block at \"patch.asm\", Line 6 "
      "(largest free block left: 14 bytes at $0102)\n",
      r.err);
  const RunResult fits =
      run(" free $100,$107\n free $108,$10F\n org $100\n fcb $AA\n freespace\nblock zmb 15\n");
  ASSERT_EQ(0, fits.status) << fits.err;
  EXPECT_EQ(0x101, find_symbol(run(), "block").value);
}

// A block's labels and its '*' count as forward references in pass 1, wherever they are used,
// so every statement keeps the size pass 1 gave it at the final address: here direct page 1
// holds the block, yet the operands stay extended, and ,pcr takes 16 bits unless '<' is written.
TEST_F(FreeSpaceTest, BlockLabelsKeepTheSizesOfPassOne) {
  const RunResult r =
      run(" setdp 1\n free $100,$1FF\n"
          " org $40\n lda here\n"        // before the block: a forward reference
          " freespace\nhere lda here\n"  // inside: still forward in pass 1
          " leax there,pcr\n leax <there,pcr\n"
          " ldx #*\nthere rts\n"
          " org $50\n lda there\n");  // after it: forward too
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("B6 01 00", image_hex(0x40, 3));
  EXPECT_EQ("B6 01 00 30 8D 00 06 30 8C 03 8E 01 0A 39", image_hex(0x100, 14));
  EXPECT_EQ("B6 01 0D", image_hex(0x50, 3));
}

// Labels of a block serve every file, before and after it, and free counts wherever it stands;
// each file's end ends its block, and the location counter goes on where freespace found it.
TEST_F(FreeSpaceTest, BlocksFromTwoFiles) {
  write_file("rom.vec", cart_rom(ROM_BYTES));
  // The free line counts although it stands after both blocks.
  write_file("one.asm", " org $20\n jsr two\n freespace\none rts\n");
  write_file("two.asm",
             " freespace\ntwo jsr one\n nop\n rts\n fcb $EE\n org $40\n free $300,$3FF\n");
  const RunResult r = run_tool({"-q", "rom.vec", "one.asm", "two.asm"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0x300, find_symbol(run(), "one").value);
  EXPECT_EQ(0x301, find_symbol(run(), "two").value);
  EXPECT_EQ("BD 03 01 39", image_hex(0x20, 3) + " " + image_hex(0x300, 1));
  EXPECT_EQ("BD 03 00 12 39 EE", image_hex(0x301, 6));
  // A block that ends with its file leaves the counter where freespace found it.
  write_file("three.asm", " free $300,$3FF\n org $20\n nop\n freespace\n fcb 1,2,3\n");
  write_file("four.asm", "back nop\n");
  ASSERT_EQ(0, run_tool({"-q", "rom.vec", "three.asm", "four.asm"}).status);
  EXPECT_EQ(0x21, find_symbol(run(), "back").value);
  EXPECT_EQ("12 12", image_hex(0x20, 2));
}

// In the as09 syntax the optimiser treats every transfer in a block as forward: a call keeps
// its extended form, a jump may become a branch and a nop in pass 2, and a short branch keeps
// two bytes; outside the block a transfer to the block's label is forward too.
TEST_F(FreeSpaceTest, As09OptimiserInsideABlockKeepsPassOneSizes) {
  const RunResult r =
      run(" free $100,$1FF\n org $F0\n jmp entry\n"
          " freespace\nentry jsr $F192\n jmp entry\n bra entry\n jmp $20\n rts\n",
          {"--syntax=as09"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("20 0E 12", image_hex(0xF0, 3));  // a forward jmp in reach: bra and a nop
  EXPECT_EQ("BD F1 92 20 FB 12 20 F8 7E 00 20 39", image_hex(0x100, 12));
}

// grow makes the image longer with erased bytes; the largest grow wins, free auto counts the
// new bytes (joined to a short run of $FF at the ROM's end), and length sees the growth. The
// IPS and BPS files carry it: applied to the ROM they give the image.
TEST_F(FreeSpaceTest, GrowForFreeAutoLengthAndPatchFiles) {
  std::string rom = cart_rom(ROM_BYTES);
  for (std::size_t i = ROM_BYTES - 4; i < ROM_BYTES; ++i) rom[i] = '\xFF';
  write_file("rom.vec", rom);
  write_file("patch.asm",
             " grow 2048\n grow 1536\n free auto\n length 2048\n"
             " freespace\nnew fcb 1,2,3\n");
  const RunResult r = run_tool({"-q", "--ips", "--bps", "rom.vec", "patch.asm"});
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ(int32_t{ROM_BYTES - 4}, find_symbol(run(), "new").value);
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(2048u, image.size());
  EXPECT_EQ(std::string(2048 - ROM_BYTES - 1, '\xFF'), image.substr(ROM_BYTES - 1 + 2));
  const std::vector<uint8_t> rom_bytes(rom.begin(), rom.end());
  const std::vector<uint8_t> image_bytes(image.begin(), image.end());
  EXPECT_EQ(image_bytes, apply_ips(rom_bytes, read_file("-patched.ips")));
  EXPECT_EQ(image_bytes, apply_bps(rom_bytes, read_file("-patched.bps")));
}

struct ErrorCase {
  const char* name;
  const char* source;
  const char* err;
};

// Each error names its line; a run with one stops before pass 2.
TEST_F(FreeSpaceTest, Errors) {
  const ErrorCase cases[] = {
      // clang-format off
      {"end before start", " free $20,$10\n",
       "\"patch.asm\", Line 1: Error: Free block $0020-$0010 ends before it starts\n"},
      {"outside the cartridge", " free $7FF0,$8000\n",
       "\"patch.asm\", Line 1: Error: Free block must lie in $0000-$7FFF\n"},
      {"forward range", " free later,$10\nlater equ 5\n",
       "\"patch.asm\", Line 1: Error: Free block must be known in pass 1\n"},
      {"no END", " free $10\n", "\"patch.asm\", Line 1: Error: free needs START,END or auto\n"},
      {"past the image's end", " free $300,$4FF\n grow 1200\n",
       "\"patch.asm\", Line 1: Error: Free block $0300-$04FF reaches past the image's end ($04B0 bytes; "
       "grow makes it longer)\n"},
      {"grow below the ROM", " grow 1000\n",
       "\"patch.asm\", Line 1: Error: grow 1000 is smaller than the ROM (1024 bytes)\n"},
      {"grow above $8000", " grow $8001\n",
       "\"patch.asm\", Line 1: Error: grow 32769 is larger than the cartridge space (32768 bytes)\n"},
      {"freespace in bss", " free $300,$3FF\n bss\n freespace\n",
       "\"patch.asm\", Line 3: Error: freespace in the bss segment: blocks hold code and data\n"},
      {"alignment 0", " free $300,$3FF\n freespace 0\n",
       "\"patch.asm\", Line 2: Error: Block alignment must be 1-32768, not 0\n"},
      {"no free declaration", " freespace\n nop\n",
       "\"patch.asm\", Line 1: Error: freespace needs free space: no free line declares any in this run\n"},
      {"align in a block", " free $300,$3FF\n freespace\n nop\n align 4\n",
       "\"patch.asm\", Line 4: Error: align in a freespace block: give the alignment on freespace "
       "instead\n"},
      {"rmb of '*'", " free $300,$3FF\n freespace\nstart nop\n rmb *-start\n",
       "\"patch.asm\", Line 4: Error: Count depends on where a freespace block lands\n"},
      {"ds of a label", " free $300,$3FF\n freespace\nstart nop\n org $40\n ds start\n",
       "\"patch.asm\", Line 5: Error: Count depends on where a freespace block lands\n"},
      {"fill count", " free $300,$3FF\n freespace\nstart nop\n fill 0,start&3\n",
       "\"patch.asm\", Line 4: Error: Count depends on where a freespace block lands\n"},
      {"if on a label", " free $300,$3FF\n freespace\nstart nop\n if start\n endif\n",
       "\"patch.asm\", Line 4: Error: Condition depends on where a freespace block lands\n"},
      {"nothing fits", " free $300,$303\n freespace\n fcb 1,2,3,4,5\n",
       "\"patch.asm\", Line 2: Error: No free space for the 5-byte block at \"patch.asm\", Line 2 "
       "(largest free block left: 4 bytes at $0300)\n"},
      {"nothing left", " free $300,$303\n freespace\n fcb 1,2,3,4\n freespace\n nop\n",
       "\"patch.asm\", Line 4: Error: No free space for the 1-byte block at \"patch.asm\", Line 4 "
       "(no free block left)\n"},
      // clang-format on
  };
  for (const ErrorCase& c : cases) {
    std::filesystem::remove(scratch_ + "/-patched.vec");
    const RunResult r = run(c.source);
    EXPECT_EQ(1, r.status) << c.name;
    EXPECT_EQ(c.err, r.err) << c.name;
    EXPECT_FALSE(file_exists("-patched.vec")) << c.name;
  }
}

// Placing stops at the error limit, as reading a pass does.
TEST_F(FreeSpaceTest, PlacingStopsAtTheErrorLimit) {
  std::string source = " free $300,$300\n";
  for (int i = 0; i < 150; ++i) source += " freespace\n fcb 1,2\n";
  const RunResult r = run(source);
  EXPECT_NE(0, r.status);
  std::size_t reported = 0;
  for (std::size_t at = 0; (at = r.err.find("No free space", at)) != std::string::npos; ++at)
    ++reported;
  EXPECT_EQ(100u, reported);
  EXPECT_NE(std::string::npos, r.err.find("Too many errors: stopping after 100\n"));
}

// as09 reads if on a block's label as an error too, though it takes unknown names as 0.
TEST_F(FreeSpaceTest, As09IfOnABlockLabel) {
  const RunResult r =
      run(" free $300,$3FF\n freespace\nstart nop\n if start\n endif\n", {"--syntax=as09"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"patch.asm\", Line 4: Error: Condition depends on where a freespace block lands\n",
            r.err);
}

}  // namespace

namespace {

// A placed block lies in space the patch declared free, so it is not checked for an original
// instruction it ends inside; the same code stored by org is ($100 holds neg $01, two bytes).
TEST_F(FreeSpaceTest, PlacedBlocksAreNotCheckedForCutInstructions) {
  const RunResult placed = run(" free $100,$10F\n freespace\n nop\n");
  EXPECT_EQ(0, placed.status) << placed.err;
  EXPECT_EQ("", placed.err);
  const RunResult stored = run(" org $100\n nop\n");
  EXPECT_EQ(0, stored.status) << stored.err;
  EXPECT_NE(std::string::npos, stored.err.find("ends inside the original instruction at $0100"))
      << stored.err;
}

}  // namespace
