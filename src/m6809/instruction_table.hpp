// m6809/instruction_table.hpp: the row type shared by the instruction and directive tables,
// the instruction classes, and the 6809 instruction table itself (sorted by mnemonic).
// front/mnemonic_index.cpp hashes the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "syntax_rules.hpp"

// One row of the instruction table or the directive table.
struct OpEntry {
  const char* mnemonic;                  // lower case
  uint8_t cls;                           // instruction class; CL_DIRECTIVE in directive rows
  int32_t code;                          // opcode of the class's base form, or the directive number
  uint8_t cycles;                        // base cycle count; 0 in directive rows
  SyntaxSet syntaxes = IN_EVERY_SYNTAX;  // the syntaxes that know the row
};

// Instruction classes: what `code` and `cycles` mean for each is noted beside it.
enum : uint8_t {
  CL_INHERENT = 0,          // opcode alone; cycles: the whole count
  CL_GENERAL8 = 1,          // imm code, dir +0x10, idx +0x20, ext +0x30; cycles: immediate form
  CL_IMMEDIATE8 = 2,        // code + 8-bit immediate only; cycles: the whole count
  CL_SHORT_BRANCH = 3,      // code + 8-bit displacement; cycles: the whole count
  CL_LONG_BRANCH_P2 = 4,    // 0x10, code, 16-bit displacement; cycles: the whole count
  CL_LONG_BRANCH = 5,       // code, 16-bit displacement; cycles: the whole count
  CL_NO_IMMEDIATE = 6,      // as CL_GENERAL8 without immediate; cycles: direct form - 2
  CL_GENERAL16_P2 = 7,      // 0x10, then as CL_GENERAL16; cycles: immediate form
  CL_GENERAL16_P3 = 8,      // 0x11, then as CL_GENERAL16; cycles: immediate form
  CL_REGISTER_PAIR = 9,     // code + post byte first*16+second; cycles: the whole count
  CL_INDEXED_ONLY = 10,     // code + indexed post byte; cycles: indexed count - 2
  CL_REGISTER_LIST = 11,    // code + register mask; cycles: before the registers' own cost
  CL_NO_IMMEDIATE_P2 = 12,  // 0x10, then as CL_NO_IMMEDIATE; cycles: direct form - 2
  CL_INHERENT_P2 = 13,      // 0x10 and the opcode; cycles: the whole count
  CL_INHERENT_P3 = 14,      // 0x11 and the opcode; cycles: the whole count
  CL_MEMORY = 15,           // dir code, idx +0x60, ext +0x70; cycles: direct form - 2
  CL_GENERAL16 = 16,        // as CL_GENERAL8, 16-bit immediate; cycles: immediate form
  CL_SWI_BYTE = 34,         // 0x3F + operand byte, code unused; cycles: the whole count
  CL_DIRECTIVE = 35,        // '#': a directive row, never encoded
};

// True when a sorts strictly before b, comparing bytes as unsigned characters.
constexpr bool mnemonic_less(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto ca = static_cast<unsigned char>(*a);
    const auto cb = static_cast<unsigned char>(*b);
    if (ca != cb) return ca < cb;
    if (ca == 0) return false;
  }
}

// True when rows[0..count) are strictly ascending by mnemonic: no name twice, easy to read.
constexpr bool sorted_by_mnemonic(const OpEntry* rows, std::size_t count) {
  for (std::size_t i = 1; i < count; ++i)
    if (!mnemonic_less(rows[i - 1].mnemonic, rows[i].mnemonic)) return false;
  return true;
}

// The 6809 instruction table: one row per accepted mnemonic, sorted byte-wise by mnemonic like a
// datasheet; the static_asserts below check the order and the row count.
// Aliases (lsl = asl, bhs = bcc, blo = bcs, lbhs = lbcc, lblo = lbcs, cpx = cmpx) are rows of
// their own. Rows sharing an opcode differ by class, and so by page prefix.
inline constexpr OpEntry table[] = {
    // clang-format off
    // name    class               code  cycles
    {"abx",    CL_INHERENT,        0x3A,   3},
    {"adca",   CL_GENERAL8,        0x89,   2},
    {"adcb",   CL_GENERAL8,        0xC9,   2},
    {"adda",   CL_GENERAL8,        0x8B,   2},
    {"addb",   CL_GENERAL8,        0xCB,   2},
    {"addd",   CL_GENERAL16,       0xC3,   4},
    {"anda",   CL_GENERAL8,        0x84,   2},
    {"andb",   CL_GENERAL8,        0xC4,   2},
    {"andcc",  CL_IMMEDIATE8,      0x1C,   3},
    {"asl",    CL_MEMORY,          0x08,   4},
    {"asla",   CL_INHERENT,        0x48,   2},
    {"aslb",   CL_INHERENT,        0x58,   2},
    {"asr",    CL_MEMORY,          0x07,   4},
    {"asra",   CL_INHERENT,        0x47,   2},
    {"asrb",   CL_INHERENT,        0x57,   2},
    {"bcc",    CL_SHORT_BRANCH,    0x24,   3},
    {"bcs",    CL_SHORT_BRANCH,    0x25,   3},
    {"beq",    CL_SHORT_BRANCH,    0x27,   3},
    {"bge",    CL_SHORT_BRANCH,    0x2C,   3},
    {"bgt",    CL_SHORT_BRANCH,    0x2E,   3},
    {"bhi",    CL_SHORT_BRANCH,    0x22,   3},
    {"bhs",    CL_SHORT_BRANCH,    0x24,   3},
    {"bita",   CL_GENERAL8,        0x85,   2},
    {"bitb",   CL_GENERAL8,        0xC5,   2},
    {"ble",    CL_SHORT_BRANCH,    0x2F,   3},
    {"blo",    CL_SHORT_BRANCH,    0x25,   3},
    {"bls",    CL_SHORT_BRANCH,    0x23,   3},
    {"blt",    CL_SHORT_BRANCH,    0x2D,   3},
    {"bmi",    CL_SHORT_BRANCH,    0x2B,   3},
    {"bne",    CL_SHORT_BRANCH,    0x26,   3},
    {"bpl",    CL_SHORT_BRANCH,    0x2A,   3},
    {"bra",    CL_SHORT_BRANCH,    0x20,   3},
    {"brn",    CL_SHORT_BRANCH,    0x21,   3},
    {"bsr",    CL_SHORT_BRANCH,    0x8D,   7},
    {"bvc",    CL_SHORT_BRANCH,    0x28,   3},
    {"bvs",    CL_SHORT_BRANCH,    0x29,   3},
    {"clr",    CL_MEMORY,          0x0F,   4},
    {"clra",   CL_INHERENT,        0x4F,   2},
    {"clrb",   CL_INHERENT,        0x5F,   2},
    {"cmpa",   CL_GENERAL8,        0x81,   2},
    {"cmpb",   CL_GENERAL8,        0xC1,   2},
    {"cmpd",   CL_GENERAL16_P2,    0x83,   5},
    {"cmps",   CL_GENERAL16_P3,    0x8C,   5},
    {"cmpu",   CL_GENERAL16_P3,    0x83,   5},
    {"cmpx",   CL_GENERAL16,       0x8C,   4},
    {"cmpy",   CL_GENERAL16_P2,    0x8C,   5},
    {"com",    CL_MEMORY,          0x03,   4},
    {"coma",   CL_INHERENT,        0x43,   2},
    {"comb",   CL_INHERENT,        0x53,   2},
    {"cpx",    CL_GENERAL16,       0x8C,   4},
    {"cwai",   CL_IMMEDIATE8,      0x3C,  20},
    {"daa",    CL_INHERENT,        0x19,   2},
    {"dec",    CL_MEMORY,          0x0A,   4},
    {"deca",   CL_INHERENT,        0x4A,   2},
    {"decb",   CL_INHERENT,        0x5A,   2},
    {"eora",   CL_GENERAL8,        0x88,   2},
    {"eorb",   CL_GENERAL8,        0xC8,   2},
    {"exg",    CL_REGISTER_PAIR,   0x1E,   8},
    {"inc",    CL_MEMORY,          0x0C,   4},
    {"inca",   CL_INHERENT,        0x4C,   2},
    {"incb",   CL_INHERENT,        0x5C,   2},
    {"jmp",    CL_MEMORY,          0x0E,   1},
    {"jsr",    CL_NO_IMMEDIATE,    0x8D,   5},
    {"lbcc",   CL_LONG_BRANCH_P2,  0x24,   6},
    {"lbcs",   CL_LONG_BRANCH_P2,  0x25,   6},
    {"lbeq",   CL_LONG_BRANCH_P2,  0x27,   6},
    {"lbge",   CL_LONG_BRANCH_P2,  0x2C,   6},
    {"lbgt",   CL_LONG_BRANCH_P2,  0x2E,   6},
    {"lbhi",   CL_LONG_BRANCH_P2,  0x22,   6},
    {"lbhs",   CL_LONG_BRANCH_P2,  0x24,   6},
    {"lble",   CL_LONG_BRANCH_P2,  0x2F,   6},
    {"lblo",   CL_LONG_BRANCH_P2,  0x25,   6},
    {"lbls",   CL_LONG_BRANCH_P2,  0x23,   6},
    {"lblt",   CL_LONG_BRANCH_P2,  0x2D,   6},
    {"lbmi",   CL_LONG_BRANCH_P2,  0x2B,   6},
    {"lbne",   CL_LONG_BRANCH_P2,  0x26,   6},
    {"lbpl",   CL_LONG_BRANCH_P2,  0x2A,   6},
    {"lbra",   CL_LONG_BRANCH,     0x16,   5},
    {"lbrn",   CL_LONG_BRANCH_P2,  0x21,   5},
    {"lbsr",   CL_LONG_BRANCH,     0x17,   9},
    {"lbvc",   CL_LONG_BRANCH_P2,  0x28,   6},
    {"lbvs",   CL_LONG_BRANCH_P2,  0x29,   6},
    {"lda",    CL_GENERAL8,        0x86,   2},
    {"ldb",    CL_GENERAL8,        0xC6,   2},
    {"ldd",    CL_GENERAL16,       0xCC,   3},
    {"lds",    CL_GENERAL16_P2,    0xCE,   4},
    {"ldu",    CL_GENERAL16,       0xCE,   3},
    {"ldx",    CL_GENERAL16,       0x8E,   3},
    {"ldy",    CL_GENERAL16_P2,    0x8E,   4},
    {"leas",   CL_INDEXED_ONLY,    0x32,   2},
    {"leau",   CL_INDEXED_ONLY,    0x33,   2},
    {"leax",   CL_INDEXED_ONLY,    0x30,   2},
    {"leay",   CL_INDEXED_ONLY,    0x31,   2},
    {"lsl",    CL_MEMORY,          0x08,   4},
    {"lsla",   CL_INHERENT,        0x48,   2},
    {"lslb",   CL_INHERENT,        0x58,   2},
    {"lsr",    CL_MEMORY,          0x04,   4},
    {"lsra",   CL_INHERENT,        0x44,   2},
    {"lsrb",   CL_INHERENT,        0x54,   2},
    {"mul",    CL_INHERENT,        0x3D,  11},
    {"neg",    CL_MEMORY,          0x00,   4},
    {"nega",   CL_INHERENT,        0x40,   2},
    {"negb",   CL_INHERENT,        0x50,   2},
    {"nop",    CL_INHERENT,        0x12,   2},
    {"ora",    CL_GENERAL8,        0x8A,   2},
    {"orb",    CL_GENERAL8,        0xCA,   2},
    {"orcc",   CL_IMMEDIATE8,      0x1A,   3},
    {"pshs",   CL_REGISTER_LIST,   0x34,   5},
    {"pshu",   CL_REGISTER_LIST,   0x36,   5},
    {"puls",   CL_REGISTER_LIST,   0x35,   5},
    {"pulu",   CL_REGISTER_LIST,   0x37,   5},
    {"rol",    CL_MEMORY,          0x09,   4},
    {"rola",   CL_INHERENT,        0x49,   2},
    {"rolb",   CL_INHERENT,        0x59,   2},
    {"ror",    CL_MEMORY,          0x06,   4},
    {"rora",   CL_INHERENT,        0x46,   2},
    {"rorb",   CL_INHERENT,        0x56,   2},
    {"rti",    CL_INHERENT,        0x3B,  15},
    {"rts",    CL_INHERENT,        0x39,   5},
    {"sbca",   CL_GENERAL8,        0x82,   2},
    {"sbcb",   CL_GENERAL8,        0xC2,   2},
    {"sex",    CL_INHERENT,        0x1D,   2},
    {"sta",    CL_NO_IMMEDIATE,    0x87,   2},
    {"stb",    CL_NO_IMMEDIATE,    0xC7,   2},
    {"std",    CL_NO_IMMEDIATE,    0xCD,   3},
    {"sts",    CL_NO_IMMEDIATE_P2, 0xCF,   4},
    {"stu",    CL_NO_IMMEDIATE,    0xCF,   3},
    {"stx",    CL_NO_IMMEDIATE,    0x8F,   3},
    {"sty",    CL_NO_IMMEDIATE_P2, 0x8F,   4},
    {"suba",   CL_GENERAL8,        0x80,   2},
    {"subb",   CL_GENERAL8,        0xC0,   2},
    {"subd",   CL_GENERAL16,       0x83,   4},
    {"swi",    CL_INHERENT,        0x3F,  19},
    {"swi2",   CL_INHERENT_P2,     0x3F,  20},
    {"swi3",   CL_INHERENT_P3,     0x3F,  20},
    {"sync",   CL_INHERENT,        0x13,   4},
    {"sys",    CL_SWI_BYTE,        0x00,  19},
    {"tfr",    CL_REGISTER_PAIR,   0x1F,   6},
    {"tst",    CL_MEMORY,          0x0D,   4},
    {"tsta",   CL_INHERENT,        0x4D,   2},
    {"tstb",   CL_INHERENT,        0x5D,   2},
    // clang-format on
};

constexpr std::size_t TABLE_ROWS = 141;
static_assert(std::size(table) == TABLE_ROWS, "the 6809 table has 141 mnemonics");
static_assert(sorted_by_mnemonic(table, std::size(table)),
              "rows are strictly sorted, no mnemonic twice");

// Stops the compilation where a name the table does not hold is looked up (never defined).
void no_instruction_of_that_name();

// The row named mnemonic, looked up while compiling: code that builds on a row (the optimiser's
// forms, an opcode the encoders name) takes its opcode and cycles from the table itself.
consteval const OpEntry& instruction_row(std::string_view mnemonic) {
  for (const OpEntry& row : table)
    if (mnemonic == row.mnemonic) return row;
  no_instruction_of_that_name();
  return table[0];
}
