// output/placement.hpp: free blocks, the blocks freespace starts and their placement between the
// passes, and grow. Pass 1 assembles a block from address 0 and stores none of its bytes.
#pragma once

#include <cstdint>
#include <string>

#include "output/output_state.hpp"

// The start of a pass: pass 1 forgets every declaration and block; pass 2 meets the blocks again
// in the same order.
void start_placement_pass(OutputRun& run, int pass);
// The line being read, for a message given after the passes.
SourcePlace current_place(OutputRun& run);

// free START,END (both included) and free auto, read in pass 1.
void declare_free(OutputRun& run, int32_t start, int32_t end);
void declare_free_auto(OutputRun& run);
// grow SIZE: the image is at least size bytes long from here on; the largest of the run counts
// for free auto.
void grow_image(OutputRun& run, int32_t size);

// freespace [align]: ends the block being assembled and starts the next one (pass 1 at 0, pass 2
// at its address).
void begin_block(OutputRun& run, int32_t align);
// Ends the block being assembled, if any: the location counter is back where freespace found it.
void end_block(OutputRun& run);
// The end of the file being read ends a block that began in it.
void end_block_at_file_end(OutputRun& run);

// Whether a block is being assembled.
inline bool in_placed_block(OutputRun& run) { return run.placement.open >= 0; }
// Whether any block was met in this run.
inline bool has_placed_blocks(OutputRun& run) { return !run.placement.blocks.empty(); }
// A term whose value depends on where block (from 1) lands: '*' in it, or one of its labels.
inline void note_placed_term(OutputRun& run, int32_t block) {
  PlacementState& placement = run.placement;
  ++placement.placed_terms;
  placement.statement_block = block;
}
// The block (from 1) a statement begun now depends on: the one being assembled, else none.
inline void begin_statement_placement(OutputRun& run) {
  PlacementState& placement = run.placement;
  placement.statement_block = placement.open + 1;
}

// Between the passes: merges the free declarations and lays each block at the lowest address
// where it fits, in the order read. Reports every block that fits nowhere, and a block in a run
// without free declarations, at its freespace line. Returns false after an error.
bool place_blocks(OutputRun& run);
