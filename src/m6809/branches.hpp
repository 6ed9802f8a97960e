// m6809/branches.hpp: the relative branches, short (8-bit) and long (16-bit displacement).
// The target is evaluated first, while Pc is still the address of the instruction's first byte.
#pragma once

// Emits code and the 8-bit displacement to the target at at; out of range in pass 2 is an error.
void do_short_branch(const char*& at, int code);
// Emits prefix (unless NO_PREFIX), code and the 16-bit displacement to the target at at.
void do_long_branch(const char*& at, int prefix, int code);
