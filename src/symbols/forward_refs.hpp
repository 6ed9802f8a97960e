// symbols/forward_refs.hpp: the forward-reference work file "Fwd_refs".
// Pass 1 appends one (file, line) record per undefined name term; pass 2 replays them in order.
#pragma once

// Creates the work file empty, locked against other runs, and keeps it open in Forward.
void fwdinit();
// Appends the record (Cfn, Line_num); records reach the file a block at a time.
void fwdmark();
// Writes the records still held in memory.
void fwdflush();
// Writes the records still held, rewinds the work file and reads the first record into Ffn
// and F_ref (0,0 when empty).
void fwdreinit();
// Reads the next record into Ffn and F_ref; 0,0 at the end or on a short read.
void fwdnext();
// Closes the work file if it is open; records still held in memory are dropped.
void fwdterminate();
// The exit handler: writes the records still held, closes the work file and, outside debug
// mode, removes it if this run made it.
void close_work_file_at_exit();
