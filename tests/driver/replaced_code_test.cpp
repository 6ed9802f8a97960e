// driver/replaced_code_test.cpp: the warning about a range that ends inside an original
// instruction, and the code a range replaced beside the code now there.
#include "driver/replaced_code.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// $0000 lda #$05 (86 05), $0002 sta $C89B (B7 C8 9B), $0005 nop, then erased bytes; the last
// instruction, $000E stu, runs past the ROM's end.
const std::vector<uint8_t> ROM = {0x86, 0x05, 0xB7, 0xC8, 0x9B, 0x12, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

std::vector<std::string> warnings_for(StoredRange range) {
  return cut_instruction_warnings(ROM, {range}, Syntax::classic);
}

TEST(ReplacedCodeTest, ARangeEndingInsideAnOriginalInstructionIsNamed) {
  const struct {
    StoredRange range;
    const char* warning;  // "" for none
  } cases[] = {
      // clang-format off
      {{0, 3, false, true, true},
       "the patch at $0000-$0002 ends inside the original instruction at $0002 (sta $C89B, "
       "$0002-$0004): $0003-$0004 keep their old bytes"},
      {{0, 4, false, true, true},
       "the patch at $0000-$0003 ends inside the original instruction at $0002 (sta $C89B, "
       "$0002-$0004): $0004 keeps its old byte"},
      {{1, 3, false, true, true},  // decoded from the range's first address: 05 B7 is no instruction
       "the patch at $0001-$0002 ends inside the original instruction at $0002 (sta $C89B, "
       "$0002-$0004): $0003-$0004 keep their old bytes"},
      {{0, 5, false, true, true},   ""},  // ends on a boundary
      {{0, 3, false, true, false},  ""},  // its last byte is data
      {{6, 8, false, true, true},   ""},  // new code in erased space
      {{14, 15, false, true, true}, ""},  // the original runs past the ROM's end
      {{16, 18, true, true, true},  ""},  // appended
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range.begin);
    const std::vector<std::string> warnings = warnings_for(c.range);
    if (std::string(c.warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(1u, warnings.size());
      EXPECT_EQ(c.warning, warnings[0]);
    }
  }
}

TEST(ReplacedCodeTest, ListsTheCodeReplacedAndTheCodeNow) {
  std::vector<uint8_t> image = ROM;
  image[0] = 0xBD;  // jsr $C89B over lda #$05 and the first byte of sta
  image[1] = 0xC8;
  image[2] = 0x9B;
  image[6] = 0x39;  // rts over an erased byte
  const std::vector<StoredRange> ranges = {
      {0, 3, false, true, true}, {6, 7, false, true, true}, {8, 9, false, false, false}};
  const std::vector<RangeCode> code = replaced_code(ROM, image, ranges, Syntax::as09);
  ASSERT_EQ(2u, code.size());  // the data range lists nothing
  EXPECT_EQ((std::vector<std::string>{"$0000  86 05           lda #$05",
                                      "$0002  B7 C8 9B        sta $C89B"}),
            code[0].was);
  EXPECT_EQ(std::vector<std::string>{"$0000  BD C8 9B        jsr $C89B"}, code[0].now);
  EXPECT_EQ(std::vector<std::string>{"$0006  erased ($0006-$0006)"}, code[1].was);
  EXPECT_EQ(std::vector<std::string>{"$0006  39              rts"}, code[1].now);
}

}  // namespace
