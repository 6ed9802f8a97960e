// m6809/indexed.hpp: the indexed addressing mode: opcode, post byte, offset bytes, cycles.
// The caller has emitted any page prefix; the post byte's address is the location counter.
#pragma once

#include "m6809/m6809_state.hpp"

// Post byte: bit 7 set except in the 5-bit offset form, bits 6-5 the index register,
// bit 4 indirect, bits 3-0 the form.
constexpr int INDEXED_BASE =
    0x80;  // post byte of a direct (not indirect) form before register and form
constexpr int INDIRECT_BASE = 0x90;  // the same with the indirect bit

// Emits opcode and encodes the indexed operand at at.
void do_indexed(M6809Run& run, const char*& at, int opcode);
// Returns the post-byte register bits of an index register (0 after reporting any other).
int rtype(M6809Run& run, int reg);
// Finishes an accumulator-offset form at at ("A,X"): emits postbyte plus the index register's
// bits.
void abd_index(M6809Run& run, const char*& at, int postbyte);
