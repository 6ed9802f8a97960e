// m6809/instruction_table.hpp: the row type shared by the instruction and directive tables,
// the instruction classes, and the 6809 instruction table itself (sorted by mnemonic).
#pragma once

#include <cstddef>
#include <cstdint>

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

constexpr std::size_t TABLE_ROWS = 141;
extern const OpEntry table[TABLE_ROWS];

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
