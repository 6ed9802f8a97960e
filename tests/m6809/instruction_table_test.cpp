// m6809/instruction_table_test.cpp: the table's order and size, the dispatcher's lookup of
// rows, and aliases that must encode exactly like their partners.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "encoder_fixture.hpp"
#include "front/dispatcher.hpp"
#include "m6809/instruction_table.hpp"
#include "output/emitter.hpp"

namespace {

class InstructionTableTest : public EncoderTest {};

// The table holds 141 rows. Comparing neighbours with string_view proves strictly ascending byte
// order, so no mnemonic appears twice.
TEST_F(InstructionTableTest, HasAllRowsStrictlySorted) {
  ASSERT_EQ(141u, std::size(table));
  for (std::size_t i = 1; i < std::size(table); ++i)
    EXPECT_LT(std::string_view(table[i - 1].mnemonic), std::string_view(table[i].mnemonic))
        << table[i].mnemonic;
}

// The code column holds the immediate-column opcode without its prefix. cmpu's 0x83 is emitted as
// 11 83, and sts's 0xCF becomes 10 DF in direct mode, 0x10 higher. jmp keeps its direct opcode
// 0x0E, and sys keeps 0x00 with its 19 cycles.
TEST_F(InstructionTableTest, DispatcherLookupFindsRows) {
  struct Case {
    const char* mnemonic;
    uint8_t cls;
    int32_t code;
    uint8_t cycles;
  };
  const Case cases[] = {
      // clang-format off
      // mnemonic  class               code  cycles
      {"abx",      CL_INHERENT,        0x3A, 3},
      {"tstb",     CL_INHERENT,        0x5D, 2},
      {"lda",      CL_GENERAL8,        0x86, 2},
      {"jmp",      CL_MEMORY,          0x0E, 1},
      {"lbrn",     CL_LONG_BRANCH_P2,  0x21, 5},
      {"cmpu",     CL_GENERAL16_P3,    0x83, 5},
      {"sts",      CL_NO_IMMEDIATE_P2, 0xCF, 4},
      {"sys",      CL_SWI_BYTE,        0x00, 19},
      // clang-format on
  };
  for (const Case& c : cases) {
    const OpEntry* row = MnemonicIndex::instance().find(c.mnemonic);
    ASSERT_NE(nullptr, row) << c.mnemonic;
    EXPECT_STREQ(c.mnemonic, row->mnemonic);
    EXPECT_EQ(c.cls, row->cls) << c.mnemonic;
    EXPECT_EQ(c.code, row->code) << c.mnemonic;
    EXPECT_EQ(c.cycles, row->cycles) << c.mnemonic;
  }
}

// Each name must be either absent or a directive row. "LDA" counts as a miss, yet " LDA"
// assembles, so the op field's case is settled before find is called.
TEST_F(InstructionTableTest, OtherNamesAreNoInstruction) {
  const char* const names[] = {"org", "ld", "ldaa", "LDA", "", "zzz", "aaa"};
  for (const char* name : names) {
    const OpEntry* row = MnemonicIndex::instance().find(name);
    if (row == nullptr) continue;
    EXPECT_EQ(CL_DIRECTIVE, row->cls) << '"' << name << '"';
  }
}

TEST_F(InstructionTableTest, AliasesEncodeLikeTheirPartners) {
  struct Case {
    const char* alias;
    const char* partner;
  };
  const Case cases[] = {
      // clang-format off
      {" lsl $10",    " asl $10"},
      {" lsla",       " asla"},
      {" lslb",       " aslb"},
      {" bhs $120",   " bcc $120"},
      {" blo $120",   " bcs $120"},
      {" lbhs $120",  " lbcc $120"},
      {" lblo $120",  " lbcs $120"},
      {" cpx #$1234", " cmpx #$1234"},
      // clang-format on
  };
  // Both lines start at pc $100 so that branch displacements, which depend on pc, can match. The
  // non-empty check keeps two empty encodings from passing as equal.
  for (const Case& c : cases) {
    run().emitter.pc = 0x100;
    const Encoded alias = assemble_line(c.alias);
    run().emitter.pc = 0x100;
    const Encoded partner = assemble_line(c.partner);
    EXPECT_FALSE(alias.bytes.empty()) << c.alias;
    EXPECT_EQ(hex(partner.bytes), hex(alias.bytes)) << c.alias;
    EXPECT_EQ(partner.cycles, alias.cycles) << c.alias;
    EXPECT_EQ("", alias.err) << c.alias;
  }
}

}  // namespace
