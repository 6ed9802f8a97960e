// m6809/disassembly_source_test.cpp: the written source (header data, labels, names, fcb lines)
// and the round trip: the source assembled over the image stores exactly the bytes it came from.
#include "m6809/disassembly_source.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "m6809/disassembler.hpp"
#include "m6809/instruction_table.hpp"
#include "test_support.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A cartridge laid out as real ones are: mark, music pointer, one title, 0, then code.
Bytes small_cartridge() {
  Bytes image = bytes_of("g GCE 1983\x80\xFD\x0D\xF8\x50\x20\xD0HI;*\x80");
  image.push_back(0x00);
  for (const uint8_t b : {0xBD, 0xF1, 0x92}) image.push_back(b);  // $0017 jsr Wait_Recal
  return image;
}

TEST(DisassemblySourceTest, TheCartridgeHeaderIsData) {
  const Bytes image = small_cartridge();
  const std::vector<HeaderItem> header = cartridge_header(image);
  ASSERT_EQ(5u, header.size());
  EXPECT_EQ(HeaderItem::text, header[0].kind);
  EXPECT_EQ(11u, header[0].end);
  EXPECT_EQ(HeaderItem::word, header[1].kind);
  EXPECT_EQ(HeaderItem::bytes, header[2].kind);
  EXPECT_EQ(HeaderItem::text, header[3].kind);
  EXPECT_EQ(0x16u, header[4].begin);
  EXPECT_EQ(0x17u, header[4].end);
  // No mark, no header; a title with no $80 ends the header before its record.
  EXPECT_TRUE(cartridge_header(bytes_of("G GCE 1983\x80")).empty());
  EXPECT_EQ(2u, cartridge_header(bytes_of("g GCE\x80\xFD\x0D\xF8\x50\x20\xD0HI")).size());
}

TEST(DisassemblySourceTest, WritesHeaderLabelsNamesAndFcbLinesInTheClassicSyntax) {
  const Bytes image = small_cartridge();
  EXPECT_EQ(
      "Wait_Recal equ     $F192\n"
      "music1  equ     $FD0D\n"
      "        org     $0000\n"
      "        fcc     \"g GCE 1983\",$80        ; $0000  67 20 47 43 45 20 31 39 38 33 80\n"
      "        fdb     music1                  ; $000B  FD 0D\n"
      "        fcb     $F8,$50,$20,$D0         ; $000D  F8 50 20 D0\n"
      "        fcc     \"HI;*\",$80              ; $0011  48 49 3B 2A 80\n"
      "        fcb     $00                     ; $0016  00\n"
      "        jsr     Wait_Recal              ; $0017  BD F1 92\n",
      disassembly_source(image, 0, 0x19, Syntax::classic));
}

// Code only: labels on the lines that targets begin, numbers for a target inside an
// instruction, fcb lines for what the assembler would not write back.
TEST(DisassemblySourceTest, CodeWithLabelsAndFcbFallbacks) {
  const Bytes image = {
      0x86, 0x05,        // $0000 lda #$05
      0xB7, 0xC8, 0x9B,  // $0002 sta $C89B
      0x1F, 0x81,        // $0005 tfr a,x: mixed sizes
      0x01,              // $0007 no instruction
      0x26, 0xF9,        // $0008 bne $0003: inside sta
      0x20, 0xF4,        // $000A bra $0000
      0x7E, 0x00, 0x07,  // $000C jmp $0007: an fcb line gets the label
      0xB6, 0x12,        // $000F lda $1200, cut by the end of the range
      0x00,
  };
  const std::string code =
      "L0000   lda     #$05                    ; $0000  86 05\n"
      "        sta     $C89B                   ; $0002  B7 C8 9B\n"
      "        fcb     $1F                     ; $0005  1F  tfr a,x\n"
      "        fcb     $81                     ; $0006  81\n"
      "L0007   fcb     $01                     ; $0007  01\n"
      "        bne     $0003                   ; $0008  26 F9\n"
      "        bra     L0000                   ; $000A  20 F4\n";
  EXPECT_EQ("        org     $0000\n" + code +
                "        jmp     >L0007                  ; $000C  7E 00 07\n"
                "        fcb     $B6                     ; $000F  B6  lda $1200\n"
                "        fcb     $12                     ; $0010  12\n",
            disassembly_source(image, 0, 0x10, Syntax::classic));
  EXPECT_EQ("        noopt\n        org     $0000\n" + code +
                "        jmp     L0007                   ; $000C  7E 00 07\n"
                "        fcb     $B6                     ; $000F  B6  lda $1200\n"
                "        fcb     $12                     ; $0010  12\n",
            disassembly_source(image, 0, 0x10, Syntax::as09));
}

TEST(DisassemblySourceTest, As09WritesTheHeaderWithDbAndDw) {
  const Bytes image = small_cartridge();
  const std::string source = disassembly_source(image, 0, 0x16, Syntax::as09);
  EXPECT_NE(std::string::npos, source.find("        noopt\n        org     $0000\n"));
  EXPECT_NE(std::string::npos, source.find("        db      \"g GCE 1983\",$80"));
  EXPECT_NE(std::string::npos, source.find("        dw      music1 "));
  EXPECT_NE(std::string::npos, source.find("        db      $F8,$50,$20,$D0 "));
}

TEST(DisassemblySourceTest, ARangeThatCutsAHeaderFieldWritesItsBytesOneByOne) {
  const Bytes image = small_cartridge();
  EXPECT_EQ(
      "music1  equ     $FD0D\n"
      "        org     $0009\n"
      "        fcb     $33                     ; $0009  33\n"
      "        fcb     $80                     ; $000A  80\n"
      "        fdb     music1                  ; $000B  FD 0D\n"
      "        fcb     $F8                     ; $000D  F8\n",
      disassembly_source(image, 9, 0xD, Syntax::classic));
}

// ---------------------------------------------------------------- round trips

class DisassemblyRoundTripTest : public AsmTest {
 protected:
  // Assembles source over image in syntax (run as the tool is run) and returns the image.
  Bytes assemble_over(const Bytes& image, const std::string& source, Syntax syntax) {
    write_file("rom.vec", std::string(image.begin(), image.end()));
    write_file("out.asm", source);
    const RunResult run =
        run_tool({"-q", syntax == Syntax::as09 ? "--syntax=as09" : "--syntax=classic", "rom.vec",
                  "out.asm"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("", run.err);
    return bytes_of(read_file("-patched.vec"));
  }

  // Disassembles image[start..last], assembles the source over the image and expects the bytes.
  void expect_round_trip(const Bytes& image, uint32_t start, uint32_t last, Syntax syntax) {
    const std::string source = disassembly_source(image, start, last, syntax);
    const Bytes again = assemble_over(image, source, syntax);
    ASSERT_EQ(image.size(), again.size());
    for (std::size_t at = 0; at < image.size(); ++at)
      ASSERT_EQ(image[at], again[at]) << "first difference at " << at << "\n" << source;
  }

  // An erased cartridge of size bytes with the mark, and bytes laid from $0100.
  static Bytes cartridge_with(const Bytes& code, std::size_t size = 0x2000) {
    Bytes image = bytes_of("g GCE 1983\x80\xFD\x0D\xF8\x50\x20\xD0HI\x80");
    image.push_back(0);
    image.resize(0x100, 0x12);
    image.insert(image.end(), code.begin(), code.end());
    image.resize(std::max(size, image.size()), 0x12);
    return image;
  }
};

// The operands written for each class: every addressing mode the class has.
std::vector<std::string> operands_of(uint8_t cls) {
  std::vector<std::string> indexed = {
      "-16,x",  "15,y",  "<$05,u",  "$7F,s", "-$80,x",    ">$05,y",  "$1234,u",    "a,s",
      "b,x",    "d,y",   ",x+",     ",y++",  ",-u",       ",--s",    "[$10,x]",    "[,y++]",
      "[>5,u]", "[d,s]", "[$1234]", "*,pcr", "$F192,pcr", "[*,pcr]", "[$F192,pcr]"};
  indexed.push_back(",x");
  indexed.push_back("[,y]");
  indexed.push_back("<<0,u");
  const auto with = [&](std::vector<std::string> head) {
    head.insert(head.end(), indexed.begin(), indexed.end());
    return head;
  };
  switch (cls) {
    case CL_GENERAL8: return with({"#$12", "<$12", ">$1234", "$C89B"});
    case CL_GENERAL16:
    case CL_GENERAL16_P2:
    case CL_GENERAL16_P3: return with({"#$1234", "<$12", ">$0012", "$F192"});
    case CL_NO_IMMEDIATE:
    case CL_NO_IMMEDIATE_P2:
    case CL_MEMORY: return with({"<$12", ">$0012", "$D00B"});
    case CL_INDEXED_ONLY: return indexed;
    case CL_IMMEDIATE8: return {"#$AF"};
    case CL_SHORT_BRANCH: return {"*", "*-$80+2", "*+$7F+2"};
    case CL_LONG_BRANCH:
    case CL_LONG_BRANCH_P2: return {"*", "$F192", "$0010"};
    case CL_REGISTER_PAIR: return {"a,b", "x,y", "d,pc", "cc,dp", "s,u"};
    case CL_REGISTER_LIST: return {"a,b,x", "cc,dp,y,pc", "d"};
    case CL_SWI_BYTE: return {"$05", "$12"};
    default: return {""};
  }
}

// Every row of the instruction table in every mode of its class, assembled, disassembled and
// assembled again.
TEST_F(DisassemblyRoundTripTest, EveryRowOfTheTableInEveryMode) {
  for (const Syntax syntax : {Syntax::classic, Syntax::as09}) {
    SCOPED_TRACE(syntax == Syntax::classic ? "classic" : "as09");
    std::string source = syntax == Syntax::as09 ? " noopt\n org $0100\n" : " org $0100\n";
    for (const OpEntry& row : table)
      for (const std::string& operand : operands_of(row.cls))
        source += std::string(" ") + row.mnemonic + " " + operand + "\n";
    const Bytes image = assemble_over(cartridge_with({}, 0x3000), source, syntax);
    expect_round_trip(image, 0, static_cast<uint32_t>(image.size() - 1), syntax);
  }
}

// The bytes of every opcode of the three pages, each indexed one with every post byte, exg
// and tfr with every register pair, the stack instructions with every mask.
Bytes every_opcode_in_every_mode() {
  Bytes code;
  const Bytes operand = {0x12, 0x34, 0x56, 0x78};
  for (const int prefix : {-1, 0x10, 0x11}) {
    for (int opcode = 0; opcode < 256; ++opcode) {
      Bytes head;
      if (prefix >= 0) head.push_back(static_cast<uint8_t>(prefix));
      head.push_back(static_cast<uint8_t>(opcode));
      Bytes probe = head;
      probe.insert(probe.end(), operand.begin(), operand.end());
      const Instruction instruction = decode_instruction(probe, 0);
      if (instruction.mnemonic == nullptr) {
        // Bytes that start no instruction, where the byte after them starts none either.
        if (decode_instruction(Bytes{static_cast<uint8_t>(opcode)}, 0).mnemonic == nullptr)
          code.insert(code.end(), head.begin(), head.end());
        continue;
      }
      const bool every_post_byte = instruction.form == OperandForm::pair ||
                                   instruction.form == OperandForm::list ||
                                   instruction.form == OperandForm::indexed;
      for (int post = 0; post < (every_post_byte ? 256 : 1); ++post) {
        Bytes bytes = head;
        if (every_post_byte) bytes.push_back(static_cast<uint8_t>(post));
        bytes.insert(bytes.end(), operand.begin(), operand.end());
        const Instruction one = decode_instruction(bytes, 0);
        if (one.length == 0) continue;
        code.insert(code.end(), bytes.begin(), bytes.begin() + one.length);
        // The indexed post bytes once for the general group is enough beyond the first page.
        if (instruction.form == OperandForm::indexed && opcode != 0xA6 && opcode != 0x30 &&
            opcode != 0x6A && post > 0x20)
          break;
      }
    }
  }
  return code;
}

TEST_F(DisassemblyRoundTripTest, EveryOpcodeInEveryMode) {
  for (const Syntax syntax : {Syntax::classic, Syntax::as09}) {
    SCOPED_TRACE(syntax == Syntax::classic ? "classic" : "as09");
    const Bytes image = cartridge_with(every_opcode_in_every_mode(), 0x8000);
    expect_round_trip(image, 0, static_cast<uint32_t>(image.size() - 1), syntax);
  }
}

// The forms that need '<<' in the classic syntax (a 5-bit zero offset) and ,R or [,R] (no offset)
// after as09's noopt, one by one.
TEST_F(DisassemblyRoundTripTest, TheForcedIndexedForms) {
  const Bytes code = {0xA6, 0x00, 0xA6, 0x60, 0xA6, 0x84, 0xA6, 0xE4, 0xA6, 0x94, 0xA6, 0xF4};
  for (const Syntax syntax : {Syntax::classic, Syntax::as09})
    expect_round_trip(cartridge_with(code), 0x100, 0x100 + code.size() - 1, syntax);
}

TEST_F(DisassemblyRoundTripTest, TheBundledExample) {
  std::ifstream in(std::string(CARTPATCH_SOURCE_DIR) + "/examples/hello.vec", std::ios::binary);
  const Bytes image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(1024u, image.size());
  for (const Syntax syntax : {Syntax::classic, Syntax::as09}) {
    expect_round_trip(image, 0, 0x3FF, syntax);
    expect_round_trip(image, 0x18, 0x29, syntax);
  }
}

TEST_F(DisassemblyRoundTripTest, RandomImagesAndRanges) {
  std::mt19937 random(31);
  for (int round = 0; round < 6; ++round) {
    const Syntax syntax = round % 2 == 0 ? Syntax::classic : Syntax::as09;
    Bytes image = bytes_of("g GCE 1983\x80\xFD\x0D\xF8\x50\x20\xD0HI\x80");
    image.push_back(0);
    image.resize(round < 4 ? 0x2000 : 0x10000);
    for (std::size_t at = 0x15; at < image.size(); ++at) {
      image[at] = static_cast<uint8_t>(random());
    }
    const auto last = static_cast<uint32_t>(image.size() - 1);
    const uint32_t start = round < 4 ? static_cast<uint32_t>(random() % 0x20) : 0xC000;
    SCOPED_TRACE(round);
    expect_round_trip(image, start, last, syntax);
  }
}

}  // namespace
