// output/change_map_test.cpp: the stores noted in pass 2 and the change map made from them,
// on small patches run in-process: overlaps, growth, a lost mark, stores above $7FFF.
#include "output/change_map.hpp"

#include "driver/run.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class ChangeMapTest : public AsmTest {
 protected:
  // Runs source with -m over a cartridge of rom_size bytes (byte i holds i & 0xFF after
  // "g GCE") and returns the map, as for an image written to "-patched.vec" when the run
  // succeeded.
  std::string map_of(const std::string& source, std::size_t rom_size = 64) {
    run_ = run_patch(source, {"-m"}, rom_size);
    return change_map_text(run().image.loaded_rom, run().command.rom_path, image(), "-patched.vec",
                           run_.status == 0, run().store_log);
  }

  std::span<const uint8_t> image() {
    return {run().image.bytes, static_cast<std::size_t>(run().image.length)};
  }

  // The lines of one section of the map, from its heading up to the blank line after it.
  static std::string section(const std::string& map, const std::string& heading) {
    const std::size_t begin = map.find("\n" + heading);
    if (begin == std::string::npos) return "no section " + heading;
    const std::size_t end = map.find("\n\n", begin + 1);
    return map.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin);
  }

  RunResult run_;
};

const char PICTURE_LEGEND[] =
    "  # overlapped  + appended  * changed  - erased  . original  blank: after the image's end\n";

// The whole map of a small patch, to pin the layout: a changed range and an unchanged one in
// the ROM, an overlap, and growth with its erased gap.
TEST_F(ChangeMapTest, WholeMapOfASmallPatch) {
  const std::string map = map_of(
      " org 6\n"
      " fcb 1,2,3\n"
      " org 7\n"
      " fdb $AAAA\n"
      " org $20\n"
      " fcb $20,$21\n"  // the ROM's own bytes
      " org $60\n"
      " fcb $39\n");
  ASSERT_EQ(0, run_.status) << run_.err;
  EXPECT_EQ(
      "Change map\n"
      "ROM       64 bytes  CRC-32 $36E93507  rom.vec\n"
      "Image     97 bytes  CRC-32 $CB72EBF6  -patched.vec\n"
      "\n"
      "Warnings\n"
      "  (none)\n"
      "\n"
      "Stored in pass 2, in address order\n"
      "  Range        Length   Changed  Statement (of the first byte)\n"
      "  $0006-$0008       3         3  patch.asm:2\n"
      "               before  06 07 08\n"
      "               now     01 AA AA\n"
      "  $0020-$0021       2         0  patch.asm:6\n"
      "               before  20 21\n"
      "               now     20 21\n"
      "  $0040-$005F      32    erased  gap left by growth, nothing stored\n"
      "  $0060-$0060       1  appended  patch.asm:8\n"
      "               now     39\n"
      "\n"
      "Overlaps (the later store is in the image)\n"
      "  Range        Length  Stored by\n"
      "  $0007-$0008       2  patch.asm:2, then patch.asm:4\n"
      "\n"
      "Free space in $0000-$7FFF\n"
      "  Range        Length\n"
      "  $0040-$005F      32  erased ($FF)\n"
      "  $0061-$7FFF   32671  after the image's end\n"
      "\n"
      "Cartridge space $0000-$7FFF, one character per 256 bytes\n"
      "  $0000 |#                                                               |\n"
      "  $4000 |                                                                |\n" +
          std::string(PICTURE_LEGEND),
      map);
}

// Only pass 2 notes stores, with or without the map (the check for cut instructions reads them).
TEST_F(ChangeMapTest, StoresAreNotedInPassTwo) {
  map_of(" org 6\n fcb 1\n");
  ASSERT_EQ(1u, run().store_log.statements.size());
  EXPECT_EQ(1u, run().store_log.by_address[6].last);
  std::size_t stored = 0;
  for (const AddressStores& stores : run().store_log.by_address) stored += stores.last != 0;
  EXPECT_EQ(1u, stored);  // pass 1 stored the same byte, and is not counted

  reset_run();
  EXPECT_TRUE(run().store_log.by_address.empty());
  EXPECT_TRUE(run().store_log.statements.empty());
}

TEST_F(ChangeMapTest, OverlapsNameBothStatements) {
  write_file("second.asm", " org 8\n fcb 0,0,0\n");
  run_ = run_patch(" org 6\n fcc \"ABCD\"\n fcb 1\n org 20\n fcb 2,3\n org 21\n fcb 4,5\n", {"-m"});
  ASSERT_EQ(0, run_.status) << run_.err;
  // Same patch again with a second file that overwrites part of the first one's bytes.
  run_ = run_tool({"-m", "rom.vec", "patch.asm", "second.asm"});
  ASSERT_EQ(0, run_.status) << run_.err;
  const std::string map = change_map_text(run().image.loaded_rom, run().command.rom_path, image(),
                                          "-patched.vec", true, run().store_log);
  EXPECT_EQ(
      "Overlaps (the later store is in the image)\n"
      "  Range        Length  Stored by\n"
      "  $0008-$0009       2  patch.asm:2, then second.asm:2\n"
      "  $000A-$000A       1  patch.asm:3, then second.asm:2\n"
      "  $0015-$0015       1  patch.asm:5, then patch.asm:7\n",
      section(map, "Overlaps"));
  // One range of consecutive stores, named after the statement of its first byte.
  EXPECT_NE(std::string::npos, map.find("  $0006-$000A       5         5  patch.asm:2\n"));
  EXPECT_NE(std::string::npos, map.find("  $0014-$0016       3         3  patch.asm:5\n"));
}

// A file named twice on the command line is two sets of statements: its stores overlap.
TEST_F(ChangeMapTest, AFileNamedTwiceOverlapsItself) {
  write_file("rom.vec", cart_rom(64));
  write_file("patch.asm", " org 6\n fcb 1\n");
  run_ = run_tool({"-m", "rom.vec", "patch.asm", "patch.asm"});
  ASSERT_EQ(0, run_.status) << run_.err;
  const std::string map = change_map_text(run().image.loaded_rom, run().command.rom_path, image(),
                                          "-patched.vec", true, run().store_log);
  EXPECT_NE(std::string::npos, map.find("  $0006-$0006       1  patch.asm:2, then patch.asm:2\n"));
}

// The stores of an included file are named after it, once for each time it is included.
TEST_F(ChangeMapTest, AFileIncludedTwiceIsNamedForEachInclude) {
  write_file("inc.asm", "* one byte\n fcb 1\n");
  const std::string map = map_of(" org 6\n include \"inc.asm\"\n org 6\n include \"inc.asm\"\n");
  ASSERT_EQ(0, run_.status) << run_.err;
  EXPECT_NE(std::string::npos, map.find("  $0006-$0006       1  inc.asm:2, then inc.asm:2\n"))
      << map;
}

TEST_F(ChangeMapTest, GrownImage) {
  const std::string map = map_of(" org $0140\n fcb 1,2\n org $0100\n fcb 3\n", 0x0120);
  ASSERT_EQ(0, run_.status) << run_.err;
  EXPECT_EQ(
      "Stored in pass 2, in address order\n"
      "  Range        Length   Changed  Statement (of the first byte)\n"
      "  $0100-$0100       1         1  patch.asm:4\n"
      "               before  00\n"
      "               now     03\n"
      "  $0120-$013F      32    erased  gap left by growth, nothing stored\n"
      "  $0140-$0141       2  appended  patch.asm:2\n"
      "               now     01 02\n",
      section(map, "Stored"));
  EXPECT_EQ(
      "Free space in $0000-$7FFF\n"
      "  Range        Length\n"
      "  $0120-$013F      32  erased ($FF)\n"
      "  $0142-$7FFF   32446  after the image's end\n",
      section(map, "Free space"));
  EXPECT_NE(std::string::npos, map.find("  $0000 |.+  "));
}

// A stored range that runs past the ROM's end is split there: what is appended has no
// "before" bytes and counts no changes.
TEST_F(ChangeMapTest, ARangeAcrossTheRomsEndIsSplit) {
  const std::string map = map_of(" org 62\n fcb 62,0,1\n");
  EXPECT_EQ(
      "Stored in pass 2, in address order\n"
      "  Range        Length   Changed  Statement (of the first byte)\n"
      "  $003E-$003F       2         1  patch.asm:2\n"
      "               before  3E 3F\n"
      "               now     3E 00\n"
      "  $0040-$0040       1  appended  patch.asm:2\n"
      "               now     01\n",
      section(map, "Stored"));
}

TEST_F(ChangeMapTest, LongByteListsShowTheirFirstSixteenBytes) {
  const std::string map = map_of(" org $10\n fill $7E,17\n org $30\n fill $7E,16\n");
  EXPECT_NE(std::string::npos,
            map.find("               now     7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E ...\n"
                     "  $0030-$003F"));
  EXPECT_NE(std::string::npos,
            map.find("               now     7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E 7E\n"
                     "\nOverlaps"));
}

TEST_F(ChangeMapTest, Warnings) {
  struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> warnings;
  };
  const std::string above =
      "Bytes stored at $8000 or above, outside the cartridge space (on the Vectrex that is RAM, "
      "I/O and the system ROM): ";
  const std::string mark = "The image no longer begins with the cartridge mark \"g GCE\"";
  const Case cases[] = {
      // clang-format off
      // name                 source                               warnings
      {"none",                " org $7FFF\n fcb 1\n",              {}},
      {"mark stored again",   " org 0\n fcc \"g GCE\"\n",          {}},
      {"mark lost",           " org 4\n fcb 0\n",                   {mark}},
      {"at $8000",            " org $7FFF\n fcb 1,2\n",             {above + "$8000-$8000"}},
      {"mark and RAM",        " fcb 0\n org $C880\n fdb 0\n",       {mark, above + "$C880-$C881"}},
      {"many ranges",
       " org $9000\n fcb 0\n org $A000\n fcb 0\n org $B000\n fcb 0\n org $C000\n fdb 0\n"
       " org $D000\n fcb 0\n org $E000\n fcb 0\n",
       {above + "$9000-$9000, $A000-$A000, $B000-$B000, $C000-$C001 and 2 more ranges"}},
      // clang-format on
  };
  for (const Case& c : cases) {
    const std::string map = map_of(c.source);
    ASSERT_EQ(0, run_.status) << c.name << run_.err;
    EXPECT_EQ(c.warnings, change_map_warnings(image(), run().store_log)) << c.name;
    std::string rows;
    for (const std::string& warning : c.warnings) rows += "  " + warning + "\n";
    EXPECT_EQ("Warnings\n" + (rows.empty() ? "  (none)\n" : rows), section(map, "Warnings"))
        << c.name;
  }
}

// Stores of the bytes the ROM already holds count no change and show as original.
TEST_F(ChangeMapTest, StoresOfTheRomsOwnBytes) {
  const std::string map = map_of(" org $0105\n fcb 5,6,7,8\n", 0x0200);
  EXPECT_NE(std::string::npos, map.find("  $0105-$0108       4         0  patch.asm:2\n"
                                        "               before  05 06 07 08\n"
                                        "               now     05 06 07 08\n"));
  EXPECT_NE(std::string::npos, map.find("  $0000 |..  "));
}

TEST_F(ChangeMapTest, PictureShowsEachKindOfBlock) {
  // $0000 changed, $0100 original, $0200-$02FF erased in the ROM, $0300 overlapped,
  // $0400 appended, $0500 the erased gap, $0600 appended, then after the image's end.
  std::string rom = cart_rom(0x0400);
  std::fill(rom.begin() + 0x0200, rom.begin() + 0x0300, '\xFF');
  write_file("rom.vec", rom);
  write_file("patch.asm",
             " org 6\n fcb 0\n org $0300\n fcb 1\n org $0300\n fcb 2\n org $0400\n fcb 3\n"
             " org $06FF\n fcb 4\n");
  run_ = run_tool({"-m", "rom.vec", "patch.asm"});
  ASSERT_EQ(0, run_.status) << run_.err;
  const std::string map = change_map_text(run().image.loaded_rom, run().command.rom_path, image(),
                                          "-patched.vec", true, run().store_log);
  // clang-format off
  EXPECT_EQ("Cartridge space $0000-$7FFF, one character per 256 bytes\n"
            "  $0000 |*.-#+-+                                                         |\n"
            "  $4000 |                                                                |\n" +
                std::string(PICTURE_LEGEND),
            section(map, "Cartridge space"));
  // clang-format on
}

// A run that fails in pass 2 writes no image; the map says so and still shows the stores.
TEST_F(ChangeMapTest, FailedRun) {
  const std::string map = map_of(" org 6\n fcb 1\n bra $4000\n");
  ASSERT_EQ(1, run_.status);
  EXPECT_EQ(
      "Change map\n"
      "ROM       64 bytes  CRC-32 $36E93507  rom.vec\n"
      "Image  not written: the run failed, so no image was written; \"now\" below shows the\n"
      "       bytes the run had assembled when it ended\n",
      map.substr(0, map.find("\n\n") + 1));
  // The fcb and the branch's two bytes (opcode and the branch to itself).
  EXPECT_NE(std::string::npos, map.find("  $0006-$0008       3         3  patch.asm:2\n"));
}

}  // namespace

namespace {

// A run that places blocks adds their section and what is left of each free block (a used-up
// block says so), and marks the placed bytes with '@', which yields only to an overlap.
TEST_F(ChangeMapTest, PlacedBlocksAndFreeBlocksLeft) {
  run_patch(
      " free $100,$103\n free $200,$2FF\n freespace\n fcb 1,2,3,4\n freespace 16\n fcb 5\n"
      " freespace\n fcb 6\n org $400\n fcb 7\n",
      {"-m"}, 2048);
  const std::string map = read_file("rom.map");
  EXPECT_EQ(
      "Placed blocks, in the order read\n"
      "  Address  Length  Free block   freespace line\n"
      "  $0100         4  $0100-$0103  patch.asm:3\n"
      "  $0200         1  $0200-$02FF  patch.asm:5\n"
      "  $0201         1  $0200-$02FF  patch.asm:7\n",
      section(map, "Placed blocks"));
  EXPECT_EQ(
      "Free blocks declared, and what is left of each\n"
      "  Block        Length    Left  Free runs left\n"
      "  $0100-$0103       4       0  (none)\n"
      "  $0200-$02FF     256     254  $0202-$02FF\n",
      section(map, "Free blocks declared"));
  EXPECT_NE(std::string::npos, map.find("  $0000 |.@@.*...        "));
  EXPECT_NE(std::string::npos, map.find("  # overlapped  @ placed  + appended"));
}

// Without blocks the map has neither section and keeps its legend.
TEST_F(ChangeMapTest, NoBlocksNoPlacementSections) {
  run_patch(" free $100,$103\n org $20\n fcb 1\n", {"-m"}, 2048);
  const std::string map = read_file("rom.map");
  EXPECT_EQ(std::string::npos, map.find("Placed blocks"));
  EXPECT_NE(std::string::npos, map.find(PICTURE_LEGEND));
}

}  // namespace
