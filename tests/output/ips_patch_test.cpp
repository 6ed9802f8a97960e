// output/ips_patch_test.cpp: .ips files applied by the test applier rebuild the image, touch
// only the bytes they must, and have the exact bytes of the format for small cases.
#include "output/ips_patch.hpp"

#include <stdexcept>

#include "output/image.hpp"
#include "output/patch_appliers.hpp"
#include "output/patch_scenarios.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

std::string ips_of(const Bytes& rom, const Bytes& image) { return ips_patch(rom, image); }

class IpsPatchTest : public AsmTest {};

TEST_F(IpsPatchTest, AppliedToTheRomGivesTheImage) {
  for (const PatchScenario& s : patch_scenarios()) {
    std::string patch;
    ASSERT_NO_THROW(patch = ips_of(s.rom, s.image)) << s.name;
    Bytes applied;
    ASSERT_NO_THROW(applied = apply_ips(s.rom, patch)) << s.name;
    EXPECT_TRUE(applied == s.image) << s.name;
  }
}

// Applied to a ROM whose unchanged bytes were all altered, the patch must leave them altered:
// a record that covered one of them would put the image's byte back.
TEST_F(IpsPatchTest, WritesOnlyChangedBytesAndBytesPastTheEnd) {
  for (const PatchScenario& s : patch_scenarios()) {
    Bytes other = s.rom;
    for (std::size_t i = 0; i < other.size(); ++i)
      if (other[i] == s.image[i]) other[i] ^= 0x5A;
    const Bytes applied = apply_ips(other, ips_of(s.rom, s.image));
    ASSERT_EQ(s.image.size(), applied.size()) << s.name;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < applied.size(); ++i)
      wrong += applied[i] != (i < s.rom.size() && s.rom[i] == s.image[i] ? other[i] : s.image[i]);
    EXPECT_EQ(0u, wrong) << s.name;
  }
}

TEST_F(IpsPatchTest, ExactBytes) {
  const Bytes rom = {'g', ' ', 'G', 'C', 'E', 5, 6, 7};
  struct Case {
    const char* name;
    Bytes image;
    std::string patch;
  };
  const Case cases[] = {
      {"unchanged", rom, "PATCHEOF"},
      {"one byte, one appended",
       {'g', ' ', 'G', 'C', 'E', 5, 0xAA, 7, 0x39},
       std::string("PATCH"
                   "\x00\x00\x06"
                   "\x00\x01"
                   "\xAA"
                   "\x00\x00\x08"
                   "\x00\x01"
                   "\x39"
                   "EOF",
                   5 + 6 + 6 + 3)},
      // 20 erased bytes past the end: one run record (offset, size 0, count, value).
      {"run record",
       [&] {
         Bytes b = rom;
         b.resize(28, 0xFF);
         return b;
       }(),
       std::string("PATCH"
                   "\x00\x00\x08"
                   "\x00\x00"
                   "\x00\x14"
                   "\xFF"
                   "EOF",
                   5 + 8 + 3)},
      // 13 bytes of one value are shorter as data than as a run record splitting the data.
      {"short run stays data",
       [&] {
         Bytes b = rom;
         b.resize(8 + 13, 0xFF);
         return b;
       }(),
       "PATCH" + std::string("\x00\x00\x08\x00\x0D", 5) + std::string(13, '\xFF') + "EOF"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.patch, ips_of(rom, c.image)) << c.name;
}

TEST_F(IpsPatchTest, RefusesWhatIpsCannotExpress) {
  const Bytes rom = scenario_rom(64);
  EXPECT_THROW(ips_of(rom, Bytes(rom.begin(), rom.begin() + 63)), std::invalid_argument);
  // Beyond this length a record could start at an offset that reads as "EOF".
  EXPECT_THROW(ips_of({}, Bytes(0x454F47, 0)), std::length_error);
  EXPECT_NO_THROW(ips_of({}, Bytes(0x454F46, 0)));
}

// Bytes that a patch stores but that equal the ROM's are not in the patch.
TEST_F(IpsPatchTest, StoresOfTheRomsOwnBytesGiveAnEmptyPatch) {
  const RunResult r = run_patch(" org 6\n fcb 6,7,8\n fdb $090A\n");
  ASSERT_EQ(0, r.status) << r.err;
  EXPECT_EQ("PATCHEOF",
            ips_patch(run().image.loaded_rom,
                      {run().image.bytes, static_cast<std::size_t>(run().image.length)}));
}

TEST_F(IpsPatchTest, TheAppliersRejectBadPatches) {
  const Bytes rom = scenario_rom(8);
  struct Case {
    const char* name;
    std::string patch;
  };
  const Case cases[] = {
      // clang-format off
      {"wrong magic",        "PATCK" "EOF"},
      {"no EOF",             "PATCH"},
      {"record past the end", std::string("PATCH\x00\x00\x01\x00\x05\x01" "EOF", 14)},
      {"text after EOF",     "PATCHEOFx"},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_THROW(apply_ips(rom, c.patch), BadPatch) << c.name;
}

}  // namespace
