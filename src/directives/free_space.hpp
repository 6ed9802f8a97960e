// directives/free_space.hpp: free, freespace and grow, which declare free space, start blocks the
// tool places in it, and make the image longer; and the checks on statements inside a block.
#pragma once

#include <cstdint>
#include <string_view>

#include "directives/directives_state.hpp"

// free START,END or free auto.
void do_free(DirectivesRun& run, const char*& at);
// freespace [align]: ends the block being assembled, starts the next one and gives label its
// first address.
void do_freespace(DirectivesRun& run, const char*& at, std::string_view label);
// grow SIZE.
void do_grow(DirectivesRun& run, const char*& at);
// Evaluates the count of ds, rmb, zmb, bsz or fill at at: a count that depends on where a block
// lands would make the block's size depend on its address, which is an error.
int32_t read_count(DirectivesRun& run, const char*& at);
// align inside a block: an error (freespace takes the alignment); false when it is one.
bool align_outside_block(DirectivesRun& run);
