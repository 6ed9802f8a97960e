// m6809/operand_forms.hpp: what the encoders of every group share: the opcode map's prefixes,
// offsets and mode cycles, the direct page, the choice of a short or long form, displacements.
#pragma once

#include <cstdint>

#include "m6809/instruction_table.hpp"
#include "m6809/m6809_state.hpp"
#include "symbols/evaluator.hpp"

// Opcode bytes and offsets of the 6809's opcode map that the encoders build on.
constexpr uint8_t PAGE2_PREFIX = 0x10;  // before the opcodes of the second page
constexpr uint8_t PAGE3_PREFIX = 0x11;  // before the opcodes of the third page
constexpr uint8_t SWI_OPCODE = instruction_row("swi").code;  // sys follows it with a byte
constexpr uint8_t NOP_OPCODE = instruction_row("nop").code;  // as09's nop n repeats it
constexpr int NOP_CYCLES = instruction_row("nop").cycles;
constexpr int SWI23_EXTRA_CYCLES = instruction_row("swi2").cycles - instruction_row("swi").cycles;
constexpr uint8_t EXT_INDIRECT_POSTBYTE =
    0x9F;                                    // [address]: indexed post byte, 16-bit address follows
constexpr int DIRECT_OFFSET = 0x10;          // general group: immediate column + 0x10
constexpr int INDEXED_OFFSET = 0x20;         // general group: immediate column + 0x20
constexpr int EXTENDED_OFFSET = 0x30;        // general group: immediate column + 0x30
constexpr int MEMORY_INDEXED_OFFSET = 0x60;  // read-modify-write group: direct opcode + 0x60
constexpr int MEMORY_EXTENDED_OFFSET = 0x70;  // read-modify-write group: direct opcode + 0x70

constexpr int NO_PREFIX = 0;  // a first-page opcode: nothing goes before it

// Cycles that an addressing mode adds to the row's base count.
constexpr int DIRECT_CYCLES = 2;
constexpr int EXTENDED_CYCLES = 3;
constexpr int EXT_INDIRECT_CYCLES = 7;

// The forms of a row that take a plain address: opcodes and whole cycle counts. The
// read-modify-write group's code is its direct opcode; the other groups' is the immediate column.
struct AddressForms {
  uint8_t direct_opcode;
  uint8_t extended_opcode;
  int direct_cycles;
  int extended_cycles;
};
constexpr AddressForms address_forms(const OpEntry& row) {
  const bool memory = row.cls == CL_MEMORY;
  return {
      static_cast<uint8_t>(memory ? row.code : row.code + DIRECT_OFFSET),
      static_cast<uint8_t>(memory ? row.code + MEMORY_EXTENDED_OFFSET : row.code + EXTENDED_OFFSET),
      row.cycles + DIRECT_CYCLES, row.cycles + EXTENDED_CYCLES};
}

// The page that no address is on: no operand takes the direct form unless '<' asks for it.
constexpr int32_t NO_DIRECT_PAGE = -1;
// Assumes DP holds page (0-255, or NO_DIRECT_PAGE) from here on.
void assume_direct_page(M6809Run& run, int32_t page);
// True when address is on the page DP is assumed to hold, so the direct form reaches it.
bool on_direct_page(M6809Run& run, int32_t address);

// Returns true when value lies in the signed range of a bits-wide two's-complement field.
constexpr bool fits_signed(int32_t value, int bits) {
  return value >= -(int32_t{1} << (bits - 1)) && value < (int32_t{1} << (bits - 1));
}
// Returns true when an expression that asked for size takes its 16-bit form: '>' or a forward
// reference forces it, '<' rules it out, and otherwise it is taken when the short form cannot
// hold the value (fits_byte false: an offset out of 8-bit range, an address off the direct page).
bool use_word_form(SizeChoice size, bool fits_byte);
// Returns target - (location counter + length), wrapping in 32 bits: the displacement that the
// 6809 adds to the address just after the length bytes starting at the location counter.
int32_t pc_relative(M6809Run& run, int32_t target, int length);
