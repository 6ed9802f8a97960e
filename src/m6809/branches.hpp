// m6809/branches.hpp: the relative branches, short (8-bit) and long (16-bit displacement).
// The target is evaluated first, while the location counter still holds the instruction's address.
#pragma once

#include "m6809/m6809_state.hpp"

#include <cstdint>

// Emits code and the 8-bit displacement to the target at at; out of range in pass 2 is an error.
void do_short_branch(M6809Run& run, const char*& at, int code);
// Emits prefix (unless NO_PREFIX), code and the 16-bit displacement to the target at at.
void do_long_branch(M6809Run& run, const char*& at, int prefix, int code);
// Emits code and the 8-bit displacement to target; forward targets are unknown in pass 1 (they
// count 0), so only pass 2 checks the range: out of range is an error.
void emit_short_branch(M6809Run& run, int code, int32_t target);
// Emits prefix (unless NO_PREFIX), code and the 16-bit displacement to target, which reaches the
// whole address space.
void emit_long_branch(M6809Run& run, int prefix, int code, int32_t target);
