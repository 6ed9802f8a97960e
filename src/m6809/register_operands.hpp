// m6809/register_operands.hpp: operands made of register names: the exg/tfr pair and the
// push/pull list, with the list's mask bits and cycle costs indexed by register code.
#pragma once

#include "m6809/m6809_state.hpp"

#include <cstdint>

constexpr int REGISTER_CODES = 13;  // register codes 0 to 12 (see registers.hpp)

// Push/pull post-byte bit of each register. U and S share 0x40: it names the other stack
// pointer, U in pshs/puls and S in pshu/pulu.
inline constexpr int32_t PUSH_PULL_BITS[REGISTER_CODES] = {
    // clang-format off
//  D     X     Y     U     S     PC    -     -     A     B     CC    DP    PCR
    0x06, 0x10, 0x20, 0x40, 0x40, 0x80, 0,    0,    0x02, 0x04, 0x01, 0x08, 0,
    // clang-format on
};
// Cycles each pushed or pulled register adds: one per byte.
inline constexpr int32_t PUSH_PULL_CYCLES[REGISTER_CODES] = {
    // clang-format off
//  D     X     Y     U     S     PC    -     -     A     B     CC    DP    PCR
    2,    2,    2,    2,    2,    2,    0,    0,    1,    1,    1,    1,    0,
    // clang-format on
};

// Emits code and the post byte first*16+second of the pair at at (0 after reporting an error).
void do_register_pair(M6809Run& run, const char*& at, int code);
// Emits code and the mask of the register list at at; emits nothing when the list is empty.
void do_register_list(M6809Run& run, const char*& at, int code);
