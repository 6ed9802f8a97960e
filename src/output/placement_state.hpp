// output/placement_state.hpp: what the free space and the placed blocks keep for one run: the
// declared free blocks, the blocks freespace starts, where each landed, and the grown size.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr int32_t PLACEMENT_SPACE = 0x10000;  // the 6809 address space, one flag per address

// A line of a source, kept so that a message about it can be given after the passes.
struct SourcePlace {
  std::string file;  // as the messages name it
  int32_t file_number = 0;
  int32_t line = 0;
};

// A free declaration: free START,END or free auto.
struct FreeDeclaration {
  SourcePlace place;
  bool automatic = false;  // free auto: the runs of $FF bytes, found when blocks are placed
  int32_t start = 0;       // START..END, both included
  int32_t end = 0;
};

// A free block after the declarations have been merged: [start, end) and what is still free.
struct FreeBlock {
  int32_t start = 0;
  int32_t end = 0;                                // one past the last byte
  std::vector<std::pair<int32_t, int32_t>> left;  // free runs [start, end) after placement
};

// A block that freespace started: its line, the alignment asked for, its size in pass 1 and,
// once placed, its address.
struct PlacedBlock {
  SourcePlace place;
  int32_t align = 1;
  int32_t size = 0;         // bytes the block took in pass 1
  int32_t address = 0;      // where it lands; pass 1 assembles it from 0
  int32_t free_block = -1;  // index into PlacementState::free_blocks once placed
};

// The free space, the blocks and their placement. Changed by output/placement.cpp only.
struct PlacementState {
  std::vector<FreeDeclaration> declarations;  // in the order read, pass 1
  int32_t grow_size = 0;                      // the largest grow of the run (pass 1)
  std::vector<PlacedBlock> blocks;            // in the order read
  std::vector<FreeBlock> free_blocks;         // merged declarations, by address, once placed
  bool placed = false;                        // the blocks have their addresses
  int32_t open = -1;            // the block being assembled (index), -1 outside every block
  int32_t open_file = 0;        // the file number of its freespace line: its end ends the block
  int32_t pc_before = 0;        // the location counter freespace found, restored at the block's end
  int32_t next = 0;             // blocks met so far in this pass
  int32_t statement_block = 0;  // the block (from 1) the statement's value depends on, else 0
  uint32_t placed_terms = 0;    // terms read that depend on where a block lands (counts on)
  uint8_t stored[PLACEMENT_SPACE] = {};  // pass 1: 1 where an ordinary statement stored a byte
};
