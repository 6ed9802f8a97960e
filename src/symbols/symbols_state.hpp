// symbols/symbols_state.hpp: what the symbol parts keep for one run: the symbol table with its
// hash slots, and the forward-reference work file with its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/output_state.hpp"
#include "pod_array.hpp"

constexpr uint32_t NO_USE = UINT32_MAX;  // a symbol without pass-2 uses

struct SymNode {
  uint32_t name = 0;  // offset of the name and its NUL in SymbolTable::names
  int32_t value = 0;
  int32_t line = 0;                // defining line: the first reference
  uint32_t last_use = NO_USE;      // newest pass-2 use in SymbolTable::uses
  bool assignable = false;         // defined by = or set, which may assign it again
  bool from_command_line = false;  // defined by -d before the first line
  int32_t block = 0;  // the freespace block (from 1) its value lies in, which moves it; 0: none
};

// A symbol's uses form a ring: each links to the next newer one, the newest to the oldest.
struct SymUse {
  int32_t line = 0;   // line number of a pass-2 use
  uint32_t next = 0;  // the symbol's next use; the oldest after the newest
};

// A hash slot. It holds a copy of what a lookup needs, so that a name of up to eight bytes is
// found and checked in the slot alone, without reading its node or the name arena.
struct SymSlot {
  uint64_t prefix = 0;  // the name's first 8 bytes, zero behind a shorter one
  uint32_t node = 0;    // node index + 1 (0 when free), and a flag for a long name
  int32_t value = 0;    // the node's value, which never changes
};

// The symbols in definition order, so a node's index is its order, and the hash slots that find
// them. Names share one arena and uses one array: a new symbol allocates nothing of its own.
struct SymbolTable {
  PodArray<SymNode> nodes;        // in definition order
  PodArray<char> names;           // each name and its NUL, in definition order
  std::vector<SymUse> uses;       // pass-2 uses of every symbol, in order of use
  std::vector<uint32_t> by_name;  // node indices sorted by name, once a report asked
  PodArray<SymSlot> slots;        // open addressing over the nodes; the size is a power of 2

  bool empty() const { return nodes.empty(); }
};

// The work file is written and read in blocks of this many bytes, whole records each.
constexpr std::size_t WORK_FILE_BLOCK_SIZE = 64 * 1024;

// A record: the file number and line of a statement that named a symbol pass 1 had not seen.
struct ForwardRecord {
  int32_t file = 0;
  int32_t line = 0;
};

// The work file of a run and the block through which it is written and read.
struct WorkFile {
  bool created = false;                       // this run made the file and removes it
  bool terminated = false;                    // the exit handler has run
  std::string path;                           // where it was made: in the run's folder
  ForwardRecord next;                         // pass 2: the record met next
  std::size_t pending = 0;                    // pass 1: bytes of block not yet written
  std::size_t next_byte = 0;                  // pass 2: first unread byte of block
  std::size_t end = 0;                        // pass 2: end of the bytes read into block
  uint64_t written = 0;                       // bytes written to the file so far
  unsigned char block[WORK_FILE_BLOCK_SIZE];  // pass 1: records to write; pass 2: read ahead
};

// The run as the symbol parts see it.
struct SymbolsRun : OutputRun {
  SymbolTable symbols;
  WorkFile work_file;
};
