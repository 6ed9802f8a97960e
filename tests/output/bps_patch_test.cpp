// output/bps_patch_test.cpp: .bps files applied by the test applier rebuild the image and
// carry the right CRCs; the number encoding and small patches are pinned byte for byte.
#include "output/bps_patch.hpp"

#include "crc32.hpp"
#include "output/image.hpp"
#include "output/patch_appliers.hpp"
#include "output/patch_scenarios.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

std::string bps_of(const Bytes& rom, const Bytes& image) { return bps_patch(rom, image); }

std::string number(uint64_t n) {
  std::string out;
  put_bps_number(out, n);
  return out;
}

std::string little_endian(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// The patch text before the CRCs, followed by the three CRCs it must end with.
std::string with_crcs(const std::string& body, const Bytes& rom, const Bytes& image) {
  std::string patch = body + little_endian(crc32(rom.data(), rom.size())) +
                      little_endian(crc32(image.data(), image.size()));
  return patch + little_endian(crc32(reinterpret_cast<const uint8_t*>(patch.data()), patch.size()));
}

class BpsPatchTest : public AsmTest {};

TEST_F(BpsPatchTest, AppliedToTheRomGivesTheImage) {
  for (const PatchScenario& s : patch_scenarios()) {
    Bytes applied;
    ASSERT_NO_THROW(applied = apply_bps(s.rom, bps_of(s.rom, s.image))) << s.name;
    EXPECT_TRUE(applied == s.image) << s.name;
  }
}

TEST_F(BpsPatchTest, NumbersAreNotLeb128) {
  struct Case {
    uint64_t n;
    std::string bytes;
  };
  const Case cases[] = {
      // clang-format off
      // n            encoding
      {0,             "\x80"},
      {1,             "\x81"},
      {127,           "\xFF"},
      {128,           std::string("\x00\x80", 2)},   // LEB128 would give 80 01
      {129,           std::string("\x01\x80", 2)},
      {16511,         "\x7F\xFF"},                   // the largest two-byte number
      {16512,         std::string("\x00\x00\x80", 3)},
      {65536,         std::string("\x00\x7F\x82", 3)},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, number(c.n)) << c.n;
    std::size_t at = 0;
    EXPECT_EQ(c.n, read_bps_number(c.bytes, at)) << c.n;
  }
}

TEST_F(BpsPatchTest, ExactBytes) {
  const Bytes rom = {'g', ' ', 'G', 'C', 'E', 5, 6, 7};
  struct Case {
    const char* name;
    Bytes image;
    std::string actions;  // between the header and the CRCs
  };
  const Case cases[] = {
      // SourceRead 8: word (7 << 2) | 0.
      {"unchanged", rom, "\x9C"},
      // SourceRead 6, TargetRead 1 (AA), SourceRead 1, TargetRead 1 (39).
      {"one byte, one appended",
       {'g', ' ', 'G', 'C', 'E', 5, 0xAA, 7, 0x39},
       "\x94"
       "\x81\xAA"
       "\x80"
       "\x81\x39"},
      // SourceRead 8, TargetRead 1 (FF), TargetCopy 9 from offset 8 (cursor +8: 8 << 1).
      {"run of one value",
       [&] {
         Bytes b = rom;
         b.resize(18, 0xFF);
         return b;
       }(),
       "\x9C"
       "\x81\xFF"
       "\xA3\x90"},
      // The first copy leaves its cursor at 17; the second moves it on by 2, to 19.
      {"two runs",
       [&] {
         Bytes b = rom;
         b.resize(18, 0xFF);
         b.push_back(0x39);
         b.resize(27, 0x00);
         b.push_back(0x7E);
         return b;
       }(),
       std::string("\x9C"
                   "\x81\xFF"
                   "\xA3\x90"
                   "\x85\x39\x00"
                   "\x9B\x84"
                   "\x81\x7E",
                   12)},
      // Seven of one value stay literal.
      {"short run stays literal",
       [&] {
         Bytes b = rom;
         b.resize(15, 0xFF);
         return b;
       }(),
       "\x9C"
       "\x99" +
           std::string(7, '\xFF')},
  };
  for (const Case& c : cases) {
    const std::string body = "BPS1" + number(rom.size()) + number(c.image.size()) + number(0);
    EXPECT_EQ(with_crcs(body + c.actions, rom, c.image), bps_of(rom, c.image)) << c.name;
  }
}

TEST_F(BpsPatchTest, SourceCrcIsTheRomsAsLoaded) {
  const RunResult r = run_patch(" org 6\n fcb $AA\n");
  ASSERT_EQ(0, r.status) << r.err;
  const std::string patch = bps_patch(
      run().image.loaded_rom, {run().image.bytes, static_cast<std::size_t>(run().image.length)});
  EXPECT_EQ(little_endian(run().image.rom_crc32), patch.substr(patch.size() - 12, 4));
}

// Bytes that a patch stores but that equal the ROM's are read from the source.
TEST_F(BpsPatchTest, StoresOfTheRomsOwnBytesAreSourceReads) {
  const RunResult r = run_patch(" org 6\n fcb 6,7,8\n");
  ASSERT_EQ(0, r.status) << r.err;
  const std::string patch = bps_patch(
      run().image.loaded_rom, {run().image.bytes, static_cast<std::size_t>(run().image.length)});
  // One SourceRead of all 64 bytes: word (63 << 2) | 0.
  EXPECT_EQ("BPS1" + number(64) + number(64) + number(0) + number(63 << 2),
            patch.substr(0, patch.size() - 12));
}

TEST_F(BpsPatchTest, TheAppliersRejectBadPatches) {
  const Bytes rom = scenario_rom(8);
  Bytes image = rom;
  image.push_back(0x39);
  const std::string good = bps_of(rom, image);
  const auto changed = [&](std::size_t at, char value) {
    std::string bad = good;
    bad[at] = value;
    return bad;
  };
  struct Case {
    const char* name;
    Bytes rom;
    std::string patch;
  };
  const Case cases[] = {
      // clang-format off
      {"wrong magic",       rom,               changed(3, '2')},
      {"longer ROM",        scenario_rom(9),   good},
      {"another ROM",       [&] { Bytes b = rom; b[7] ^= 1; return b; }(), good},
      {"target CRC",        rom,               changed(good.size() - 8, '\x00')},
      {"patch CRC",         rom,               changed(good.size() - 1, '\x00')},
      {"truncated",         rom,               good.substr(0, 12)},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_THROW(apply_bps(c.rom, c.patch), BadPatch) << c.name;
  EXPECT_NO_THROW(apply_bps(rom, good));
}

}  // namespace
