// m6809/disassembler_test.cpp: decoding and writing single instructions in both syntaxes: every
// operand form, the size marks the encoder needs, and what is refused or starts no instruction.
#include "m6809/disassembler.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One instruction's bytes and the exact text expected from them in each syntax. The two columns
// differ only in size marks: the classic text writes a direct address bare and an extended one on
// page 0 with '>', while the as09 text, read after noopt, marks the direct one with '<' and leaves
// page-0 extended addresses bare.
struct TextCase {
  std::vector<uint8_t> bytes;  // at $0100
  const char* classic;         // the text in the classic syntax
  const char* as09;            // in the as09 syntax (with noopt)
};

// Puts 256 bytes of $12 ahead of the bytes so they decode at $0100, and nothing after them. Branch
// and ,pcr targets therefore count from there: bra with $FE ends at $0102 and reaches $0100.
Instruction decode_at_0100(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> image(0x100, 0x12);
  image.insert(image.end(), bytes.begin(), bytes.end());
  return decode_instruction(image, 0x100);
}

// No label or name vectors are passed, so targets are written as numbers or known names, and the
// names used are not reported.
std::string text_of(const Instruction& instruction, Syntax syntax) {
  return instruction_text(instruction, TextStyle{syntax, nullptr, nullptr});
}

// Worked ,pcr examples: A6 8C 10 ends at $0103, plus $10 is $0113, and A6 8C FD is $0103 - 3 =
// $0100. ldy [$F004,pcr] ends at $0105, plus $EEFF is $F004. A6 8D 00 10 gets '>' because its
// offset $0010 would fit one byte.
TEST(DisassemblerTest, WritesEveryOperandFormSoThatItAssemblesToTheSameBytes) {
  const TextCase cases[] = {
      // clang-format off
      {{0x12},                   "nop",                 "nop"},
      {{0x10, 0x3F},             "swi2",                "swi2"},
      {{0x11, 0x3F},             "swi3",                "swi3"},
      {{0x86, 0x05},             "lda #$05",            "lda #$05"},
      {{0xCC, 0x12, 0x34},       "ldd #$1234",          "ldd #$1234"},
      {{0x10, 0x8E, 0x00, 0x01}, "ldy #$0001",          "ldy #$0001"},
      {{0x11, 0x83, 0xFF, 0xFF}, "cmpu #$FFFF",         "cmpu #$FFFF"},
      {{0x96, 0x0B},             "lda $0B",             "lda <$0B"},
      {{0x0E, 0x80},             "jmp $80",             "jmp <$80"},
      {{0xB7, 0xC8, 0x9B},       "sta $C89B",           "sta $C89B"},
      {{0xB6, 0x00, 0x12},       "lda >$0012",          "lda $0012"},
      {{0xBD, 0xF1, 0x92},       "jsr Wait_Recal",      "jsr Wait_Recal"},
      {{0xB6, 0xD0, 0x00},       "lda VIA_port_b",      "lda VIA_port_b"},
      {{0x10, 0xBF, 0xC8, 0x80}, "sty $C880",           "sty $C880"},
      {{0x7F, 0xD0, 0x0D},       "clr VIA_int_flags",   "clr VIA_int_flags"},
      {{0xA6, 0x10},             "lda -16,x",           "lda -16,x"},
      {{0xA6, 0x2F},             "lda 15,y",            "lda 15,y"},
      {{0xA6, 0x40},             "lda <<0,u",           "lda <<0,u"},
      {{0xA6, 0xE4},             "lda ,s",              "lda ,s"},
      {{0xA6, 0x94},             "lda [,x]",            "lda [,x]"},
      {{0xA6, 0x88, 0x05},       "lda <$05,x",          "lda <$05,x"},
      {{0xA6, 0x88, 0xF0},       "lda <-$10,x",         "lda <-$10,x"},
      {{0xA6, 0x88, 0x00},       "lda <$00,x",          "lda <$00,x"},
      {{0xA6, 0x88, 0x7F},       "lda $7F,x",           "lda $7F,x"},
      {{0xA6, 0x88, 0x80},       "lda -$80,x",          "lda -$80,x"},
      {{0xA6, 0x98, 0x05},       "lda [$05,x]",         "lda [$05,x]"},
      {{0xA6, 0x98, 0x00},       "lda [<$00,x]",        "lda [<$00,x]"},
      {{0xA6, 0x89, 0x00, 0x05}, "lda >$05,x",          "lda >$05,x"},
      {{0xA6, 0x89, 0xFF, 0x80}, "lda >-$80,x",         "lda >-$80,x"},
      {{0xA6, 0x89, 0x01, 0x00}, "lda $100,x",          "lda $100,x"},
      {{0xA6, 0x89, 0x80, 0x00}, "lda -$8000,x",        "lda -$8000,x"},
      {{0xA6, 0xB9, 0x12, 0x34}, "lda [$1234,y]",       "lda [$1234,y]"},
      {{0xA6, 0x86},             "lda a,x",             "lda a,x"},
      {{0xA6, 0xA5},             "lda b,y",             "lda b,y"},
      {{0xA6, 0xCB},             "lda d,u",             "lda d,u"},
      {{0xA6, 0xF6},             "lda [a,s]",           "lda [a,s]"},
      {{0xA6, 0x80},             "lda ,x+",             "lda ,x+"},
      {{0xA6, 0x81},             "lda ,x++",            "lda ,x++"},
      {{0xA6, 0x82},             "lda ,-x",             "lda ,-x"},
      {{0xA6, 0x83},             "lda ,--x",            "lda ,--x"},
      {{0xA6, 0x91},             "lda [,x++]",          "lda [,x++]"},
      {{0xA6, 0xF3},             "lda [,--s]",          "lda [,--s]"},
      // ,PCR: the target; the offset counts from the end of the instruction.
      {{0xA6, 0x8C, 0x10},       "lda $0113,pcr",       "lda $0113,pcr"},
      {{0xA6, 0x8C, 0xFD},       "lda $0100,pcr",       "lda $0100,pcr"},
      {{0xA6, 0x8D, 0x10, 0x00}, "lda $1104,pcr",       "lda $1104,pcr"},
      {{0xA6, 0x8D, 0x00, 0x10}, "lda >$0114,pcr",      "lda >$0114,pcr"},
      {{0x10, 0xAE, 0x9D, 0xEE, 0xFF},
                                 "ldy [$F004,pcr]",     "ldy [$F004,pcr]"},
      {{0x30, 0x9F, 0xF1, 0x92}, "leax [Wait_Recal]",   "leax [Wait_Recal]"},
      {{0xAD, 0x9F, 0x12, 0x34}, "jsr [$1234]",         "jsr [$1234]"},
      // Branches: the target.
      {{0x20, 0xFE},             "bra $0100",           "bra $0100"},
      {{0x26, 0x7F},             "bne $0181",           "bne $0181"},
      {{0x8D, 0x80},             "bsr $0082",           "bsr $0082"},
      {{0x16, 0xF0, 0x8F},       "lbra Wait_Recal",     "lbra Wait_Recal"},
      {{0x10, 0x27, 0x00, 0x00}, "lbeq $0104",          "lbeq $0104"},
      {{0x10, 0x21, 0xFE, 0xFC}, "lbrn $0000",          "lbrn $0000"},
      {{0x17, 0xFE, 0xF0},       "lbsr $FFF3",          "lbsr $FFF3"},
      // Register pairs and lists; aliases come out as the name that sorts first.
      {{0x1F, 0x89},             "tfr a,b",             "tfr a,b"},
      {{0x1E, 0x12},             "exg x,y",             "exg x,y"},
      {{0x1F, 0x45},             "tfr s,pc",            "tfr s,pc"},
      {{0x34, 0xFF},             "pshs cc,a,b,dp,x,y,u,pc", "pshs cc,a,b,dp,x,y,u,pc"},
      {{0x37, 0x46},             "pulu a,b,s",          "pulu a,b,s"},
      {{0x48},                   "asla",                "asla"},
      {{0x24, 0x00},             "bcc $0102",           "bcc $0102"},
      {{0x10, 0x25, 0x00, 0x00}, "lbcs $0104",          "lbcs $0104"},
      {{0x8C, 0x00, 0x00},       "cmpx #$0000",         "cmpx #$0000"},
      {{0x3F},                   "swi",                 "swi"},
      {{0x1C, 0xAF},             "andcc #$AF",          "andcc #$AF"},
      {{0x3C, 0xFF},             "cwai #$FF",           "cwai #$FF"},
      // clang-format on
  };
  // Every case must use exactly its bytes, lie wholly in the image and not be refused, and both
  // texts must match.
  for (const TextCase& c : cases) {
    const Instruction instruction = decode_at_0100(c.bytes);
    SCOPED_TRACE(c.classic);
    EXPECT_EQ(c.bytes.size(), instruction.length);
    EXPECT_TRUE(instruction.complete);
    EXPECT_FALSE(instruction.refused);
    EXPECT_EQ(c.classic, text_of(instruction, Syntax::classic));
    EXPECT_EQ(c.as09, text_of(instruction, Syntax::as09));
  }
}

// These bytes decode, but writing their text back would assemble to other bytes or to nothing. The
// text is still made so that a comment can show it.
TEST(DisassemblerTest, RefusesWhatTheAssemblerWouldNotWriteBack) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* text;  // as a comment shows it
  } cases[] = {
      // clang-format off
      {{0x1F, 0x81},             "tfr a,x"},         // mixed sizes
      {{0x1E, 0x6A},             "exg 6,cc"},        // a code no register has
      {{0x1F, 0xC0},             "tfr 12,d"},
      {{0x34, 0x00},             "pshs"},            // an empty list
      {{0xA6, 0xAC, 0x00},       "lda $0103,pcr"},   // register bits the 6809 ignores
      {{0xA6, 0xFD, 0x00, 0x00}, "lda [>$0104,pcr]"},
      {{0xA6, 0xBF, 0x12, 0x34}, "lda [$1234]"},
      {{0xA6, 0x90},             "lda [,x+]"},       // no indirect step by 1
      {{0xA6, 0xB2},             "lda [,-y]"},
      // clang-format on
  };
  // A refused instruction still counts all its bytes, so a caller can step past it.
  for (const auto& c : cases) {
    const Instruction instruction = decode_at_0100(c.bytes);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.bytes.size(), instruction.length);
    EXPECT_TRUE(instruction.refused);
    EXPECT_EQ(c.text, text_of(instruction, Syntax::classic));
  }
}

// A short branch is refused when its target leaves $0000-$FFFF. At $0000, 20 80 ends at $0002 and
// reaches $0002 - $80, below zero. At $FFF0, $7F gives $FFF2 + $7F = $10071, while $0D lands on
// $FFFF, the last address. The 64 KiB image gives the branch at $FFF0 room to decode.
TEST(DisassemblerTest, AShortBranchWhoseTargetWrapsIsRefused) {
  const std::vector<uint8_t> low = {0x20, 0x80};  // at $0000: $0002 - $80
  EXPECT_TRUE(decode_instruction(low, 0).refused);
  std::vector<uint8_t> high(0x10000, 0x12);
  high[0xFFF0] = 0x20;
  high[0xFFF1] = 0x7F;  // $FFF2 + $7F
  EXPECT_TRUE(decode_instruction(high, 0xFFF0).refused);
  high[0xFFF1] = 0x0D;  // $FFFF: inside
  EXPECT_FALSE(decode_instruction(high, 0xFFF0).refused);
}

// The 16-bit sums wrap instead: at $0000, 16 FF F0 ends at $0003, and $0003 + $FFF0 is $FFF3
// modulo $10000. The pcr instruction at $0003 ends at $0006.
TEST(DisassemblerTest, ALongBranchOrPcrOffsetWrapsRoundTheAddressSpace) {
  const std::vector<uint8_t> image = {0x16, 0xFF, 0xF0, 0xA6, 0x8C, 0x80};
  const Instruction branch = decode_instruction(image, 0);
  EXPECT_EQ("lbra $FFF3", text_of(branch, Syntax::classic));
  // $0006 - $80 is $FF86 only by wrapping: '<' keeps the one-byte offset.
  EXPECT_EQ("lda <$FF86,pcr", text_of(decode_instruction(image, 3), Syntax::classic));
}

// Each case is an opcode no table row has, a prefix followed by a byte it does not extend, or lda
// with a post byte no indexed form uses. Each yields length 0 and no mnemonic.
TEST(DisassemblerTest, BytesThatStartNoInstruction) {
  const std::vector<std::vector<uint8_t>> cases = {
      {0x01},       {0x02},       {0x15},       {0x87},       {0x10, 0x86}, {0x11, 0x8E},
      {0x10, 0x10}, {0xA6, 0x87}, {0xA6, 0x8A}, {0xA6, 0x8E}, {0xA6, 0x8F}, {0xA6, 0x97},
  };
  for (const auto& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const Instruction instruction = decode_at_0100(bytes);
    EXPECT_EQ(0u, instruction.length);
    EXPECT_EQ(nullptr, instruction.mnemonic);
  }
}

// B7 needs two address bytes and only one follows. The length still reports the full 3 bytes, and
// only complete says the image ends early. A lone $10 prefix is incomplete too.
TEST(DisassemblerTest, AnInstructionTheImageCutsIsIncomplete) {
  const std::vector<uint8_t> image = {0xB7, 0xC8};
  const Instruction instruction = decode_instruction(image, 0);
  EXPECT_FALSE(instruction.complete);
  EXPECT_EQ(3u, instruction.length);
  EXPECT_FALSE(decode_instruction(std::vector<uint8_t>{0x10}, 0).complete);
}

// Only the lda ,pcr operand, the jmp address and the branch target are jump targets here. Lines
// with a flag set in labels replace them with L and four hex digits. Size marks survive the swap:
// '<' keeps the one-byte ,pcr offset and '>' the extended form on page 0.
TEST(DisassemblerTest, LabelsReplaceJumpTargetsAndForwardOnesGetTheSizeTheyNeed) {
  // $0000 lda <L0004,pcr (a forward label would take the long offset); $0003 jmp >L0004
  // (an extended address on page 0); $0006 bra L0000 (no mark: a branch has one size);
  // $0008 lda and $000B jmp [ ] are no jumps to their address: no label.
  const std::vector<uint8_t> image = {0xA6, 0x8C, 0x01, 0x7E, 0x00, 0x04, 0x20, 0xF8,
                                      0xB6, 0x00, 0x04, 0x6E, 0x9F, 0x00, 0x04};
  // One flag per address of the 64 KiB space; only $0000 and $0004 begin labelled lines.
  std::vector<bool> labels(0x10000);
  labels[0x0000] = labels[0x0004] = true;
  std::vector<uint32_t> names;
  // Both vectors are passed. No address here has a name, so names stays empty.
  const TextStyle style{Syntax::classic, &labels, &names};
  EXPECT_EQ("<L0004,pcr", operand_text(decode_instruction(image, 0), style));
  EXPECT_EQ(">L0004", operand_text(decode_instruction(image, 3), style));
  EXPECT_EQ("L0000", operand_text(decode_instruction(image, 6), style));
  EXPECT_EQ(">$0004", operand_text(decode_instruction(image, 8), style));
  EXPECT_EQ("[$0004]", operand_text(decode_instruction(image, 11), style));
  EXPECT_TRUE(names.empty());
}

// A name replaces an address operand, here jsr $F192, but never an immediate value: ldx #$F192
// stays a number. Only the address that got a name is reported, once.
TEST(DisassemblerTest, NamesUsedAreReportedButImmediateValuesAreNeverNamed) {
  const std::vector<uint8_t> image = {0xBD, 0xF1, 0x92, 0x8E, 0xF1, 0x92};
  std::vector<uint32_t> names;
  const TextStyle style{Syntax::classic, nullptr, &names};
  EXPECT_EQ("Wait_Recal", operand_text(decode_instruction(image, 0), style));
  EXPECT_EQ("#$F192", operand_text(decode_instruction(image, 3), style));
  EXPECT_EQ(std::vector<uint32_t>{0xF192}, names);
}

}  // namespace
