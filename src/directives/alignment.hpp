// directives/alignment.hpp: align [n], shared by the align directive, which lays out zero bytes,
// and align in a struct, which only moves the offset.
#pragma once

#include "directives/directives_state.hpp"

#include <cstdint>
#include <optional>

// Reads the n of "align [n]" at at (2 when none is given) and returns how far position is from
// the next multiple of n; nothing after reporting an n below 1.
std::optional<uint32_t> read_alignment_padding(DirectivesRun& run, const char*& at,
                                               int32_t position);
