// symbols/forward_refs.hpp: the forward-reference work file "Fwd_refs".
// Pass 1 appends one (file, line) record per undefined name term; pass 2 replays them in order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "symbols/symbols_state.hpp"

// Creates the work file empty, locked against other runs, and keeps it open.
void open_forward_refs(SymbolsRun& run);
// Appends the record of the line being assembled: (file number, line number), or for a line of a
// macro expansion (-expansion number, body line); records reach the file a block at a time.
void fwdmark(SymbolsRun& run);
// Writes the records still held in memory.
void flush_forward_refs(SymbolsRun& run);
// Writes the records still held, rewinds the work file and reads the first record as the next
// one (0,0 when empty).
void rewind_forward_refs(SymbolsRun& run);
// The start of a pass: pass 2 rewinds the work file to replay pass 1's records.
void start_forward_refs_pass(SymbolsRun& run, int pass);
// Reads the next record; 0,0 at the end or on a short read.
void fwdnext(SymbolsRun& run);
// Pass 2: the record met next, 0,0 when none is left.
const ForwardRecord& next_forward_record(SymbolsRun& run);
// Pass 2: whether the line being assembled is the next record's.
bool at_next_forward_record(SymbolsRun& run);
// Whether this run made the work file (and so removes it at the end).
bool work_file_created(SymbolsRun& run);
// Removes the work file if this run made it, outside debug mode, with async-signal-safe
// calls only.
void remove_work_file_from_signal(SymbolsRun& run);
// Closes the work file if it is open; records still held in memory are dropped.
void close_forward_refs(SymbolsRun& run);
// The exit handler: writes the records still held, closes the work file and, outside debug
// mode, removes it if this run made it.
void close_work_file_at_exit(SymbolsRun& run);
