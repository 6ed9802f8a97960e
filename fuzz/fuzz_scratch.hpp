// fuzz_scratch.hpp: the process set-up both fuzz targets share: a private scratch directory
// as the current directory, and runs whose standard error is thrown away.
#pragma once

#include "fuzz_input.hpp"

// Makes a fresh directory (under /dev/shm when there is one, else /tmp), enters it and
// arranges for its removal at exit; rewrites libFuzzer's command line (LLVMFuzzerInitialize's
// arguments) so that its relative paths still name what they did. Returns false, having said
// why, if that fails.
bool enter_scratch_directory(int* argc, char*** argv);

// Runs the case with the program's standard error and output discarded, checks the disassembly round
// trip of a run that succeeded (fuzz_round_trip.hpp), then empties the directory.
// Returns 0, or -1 for a rejected case (libFuzzer then keeps it out of the corpus).
int run_discarding_stderr(const FuzzCase& fuzz_case);
