// m6809/operand_forms.hpp: what the encoders of every group share: the opcode map's prefixes,
// offsets and mode cycles, the direct page, the choice of a short or long form, displacements.
#pragma once

#include <cstdint>

#include "m6809/m6809_state.hpp"
#include "symbols/evaluator.hpp"

// Opcode bytes and offsets of the 6809's opcode map that the encoders build on.
constexpr uint8_t PAGE2_PREFIX = 0x10;  // before the opcodes of the second page
constexpr uint8_t PAGE3_PREFIX = 0x11;  // before the opcodes of the third page
constexpr uint8_t SWI_OPCODE = 0x3F;    // swi; sys follows it with an operand byte
constexpr uint8_t NOP_OPCODE = 0x12;    // nop; as09's nop n repeats it
constexpr uint8_t JMP_DIRECT_OPCODE = 0x0E;
constexpr uint8_t JSR_DIRECT_OPCODE = 0x9D;
constexpr uint8_t LBRA_OPCODE = 0x16;
constexpr int NOP_CYCLES = 2;
constexpr int SWI23_EXTRA_CYCLES = 1;  // swi2 and swi3 take 20 cycles, swi 19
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
// Returns target - (Pc + length), wrapping in 32 bits: the displacement that the 6809 adds to
// the address just after the length bytes starting at Pc.
int32_t pc_relative(M6809Run& run, int32_t target, int length);
