// symbols/forward_refs.hpp: the forward-reference work file "Fwd_refs".
// Pass 1 appends one (file, line) record per undefined name term; pass 2 replays them in order.
#pragma once

#include <cstddef>
#include <cstdint>

// The work file is written and read in blocks of this many bytes, whole records each.
constexpr std::size_t WORK_FILE_BLOCK_SIZE = 64 * 1024;

// A record: the file number and line of a statement that named a symbol pass 1 had not seen.
struct ForwardRecord {
  int32_t file = 0;
  int32_t line = 0;
};

// Creates the work file empty, locked against other runs, and keeps it open.
void fwdinit();
// Appends the record of the line being assembled: (Cfn, Line_num), or for a line of a macro
// expansion (-expansion number, body line); records reach the file a block at a time.
void fwdmark();
// Writes the records still held in memory.
void fwdflush();
// Writes the records still held, rewinds the work file and reads the first record as the next
// one (0,0 when empty).
void fwdreinit();
// Reads the next record; 0,0 at the end or on a short read.
void fwdnext();
// Pass 2: the record met next, 0,0 when none is left.
const ForwardRecord& next_forward_record();
// Pass 2: whether the line being assembled is the next record's.
bool at_next_forward_record();
// Whether this run made the work file (and so removes it at the end).
bool work_file_created();
// Removes the work file if this run made it, outside debug mode, with async-signal-safe
// calls only.
void remove_work_file_from_signal();
// Forgets the work file and its records without touching the file (a new run).
void reset_forward_refs();
// Closes the work file if it is open; records still held in memory are dropped.
void fwdterminate();
// The exit handler: writes the records still held, closes the work file and, outside debug
// mode, removes it if this run made it.
void close_work_file_at_exit();
