// driver/rom_loader_test.cpp: loading the ROM into the erased image, the cartridge mark, the
// size limit of the 6809 address space, and the output names derived from the ROM path.
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "diagnostics.hpp"
#include "driver/rom_loader.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class RomLoaderTest : public AsmTest {
 protected:
  // Loads name into an erased image; returns the fatal message, or "" when it loaded.
  std::string load(const std::string& name) {
    std::fill(run().image.bytes, run().image.bytes + IMAGE_SIZE, ERASED_BYTE);
    try {
      load_rom(run(), name);
    } catch (const FatalError& failure) {
      return failure.what();
    }
    return "";
  }
};

TEST_F(RomLoaderTest, LoadsTheRomFromAddressZero) {
  write_file("game.vec", cart_rom(300));
  EXPECT_EQ("", load("game.vec"));
  EXPECT_EQ(300, run().image.length);
  EXPECT_EQ(cart_rom(300), std::string(run().image.bytes, run().image.bytes + 300));
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[300]);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[IMAGE_SIZE - 1]);
  EXPECT_EQ(cart_rom(300),
            std::string(run().image.loaded_rom.begin(), run().image.loaded_rom.end()));
}

TEST_F(RomLoaderTest, MarkAloneIsACartridge) {
  write_file("mark.vec", "g GCE");
  EXPECT_EQ("", load("mark.vec"));
  EXPECT_EQ(5, run().image.length);
}

TEST_F(RomLoaderTest, ImageFullSizeIsAccepted) {
  write_file("full.vec", cart_rom(IMAGE_SIZE));
  EXPECT_EQ("", load("full.vec"));
  EXPECT_EQ(IMAGE_SIZE, run().image.length);
  EXPECT_EQ(static_cast<uint8_t>((IMAGE_SIZE - 1) & 0xFF), run().image.bytes[IMAGE_SIZE - 1]);
}

TEST_F(RomLoaderTest, RomOneByteOverTheImageIsRefused) {
  write_file("big.vec", cart_rom(IMAGE_SIZE + 1));
  EXPECT_EQ("The ROM file \"big.vec\" is longer than 65536 bytes, more than the 6809 can address.",
            load("big.vec"));
}

TEST_F(RomLoaderTest, NotACartridge) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      // clang-format off
      {"empty file",          ""},
      {"four bytes of mark",  "g GC"},
      {"mark in upper case",  "G GCE and more"},
      {"mark in lower case",  "g gce and more"},
      {"mark one byte late",  " g GCE"},
      {"NUL inside the mark", std::string("g G\0E", 5)},
      // clang-format on
  };
  for (const Case& c : cases) {
    write_file("bad.vec", c.content);
    EXPECT_EQ("The first file parameter should be a Vectrex ROM, but \"bad.vec\" is not.",
              load("bad.vec"))
        << c.what;
  }
}

TEST_F(RomLoaderTest, MissingRomNamesFileAndCause) {
  EXPECT_EQ(
      "Cannot open binary file \"nowhere/game.vec\" to be patched - No such file or directory",
      load("nowhere/game.vec"));
}

// A folder is no file to read: the message says so, instead of calling it no cartridge.
TEST_F(RomLoaderTest, FolderAsRomNamesFileAndCause) {
  ASSERT_EQ(0, ::mkdir((scratch_ + "/game.vec").c_str(), 0755));
  EXPECT_EQ("Cannot open binary file \"game.vec\" to be patched - Is a directory",
            load("game.vec"));
}

TEST_F(RomLoaderTest, LongPathsAreKeptWhole) {
  // Three directory levels of 100 characters: 300 characters before the file name.
  const std::string level(100, 'd');
  const std::string dir = level + "/" + level + "/" + level;
  for (const std::string& d : {level, level + "/" + level, dir})
    ASSERT_EQ(0, ::mkdir((scratch_ + "/" + d).c_str(), 0755));
  write_file(dir + "/game.vec", cart_rom(16));
  EXPECT_EQ("", load(dir + "/game.vec"));
  derive_names(run(), dir + "/game.vec");
  EXPECT_EQ(dir + "/game.s19.tmp", run().files.srecord_name);
}

TEST_F(RomLoaderTest, NamesAreDerivedFromThePathBeforeItsLastDot) {
  struct Case {
    const char* rom;
    const char* base;
  };
  const Case
      cases
          [] =
              {
                  // clang-format off
      // rom path          base
      {"game.vec",         "game"},
      {"game",             "game"},
      {"roms/game.bin",    "roms/game"},
      {"game.v1.vec",      "game.v1"},
      {"dir.old/game",     "dir"},      // the '.' is looked for in the directory part too
      {"../roms/game",     "."},
      {".hidden",          ""},
      {"game.",            "game"},
                  // clang-format on
              };
  for (const Case& c : cases) {
    run().files.srecord_name = run().files.raw_name = run().files.listing_name =
        run().files.symbol_name = run().files.xref_name = run().files.map_name = "stale";
    derive_names(run(), c.rom);
    const std::string base = c.base;
    EXPECT_EQ(base + ".s19.tmp", run().files.srecord_name) << c.rom;
    EXPECT_EQ(base + ".bin.tmp", run().files.raw_name) << c.rom;
    EXPECT_EQ(base + ".lst", run().files.listing_name) << c.rom;
    EXPECT_EQ(base + ".sym", run().files.symbol_name) << c.rom;
    EXPECT_EQ(base + ".crf", run().files.xref_name) << c.rom;
    EXPECT_EQ(base + ".map", run().files.map_name) << c.rom;
  }
}

}  // namespace
