// driver/run.hpp: one run of the patcher, from the command line to the exit status.
// Phases never go back: options, ROM, work file, pass 1, outputs, pass 2, reports, image.
#pragma once

#include <string>
#include <vector>

// Puts every part's state back to its process-start value, so that one process can run the
// patcher many times (the tests and the fuzzers do).
void reset_run();
// Sets the state that a run starts from: no errors, an erased image, pass 1, flags off.
void pre_initialize();
// Resets the per-pass state before pass 2 and restores the image to the ROM as loaded.
void re_init();
// Runs the patcher on args (args[0] is the program name) and returns the exit status;
// fatal errors escape as FatalError.
int run(const std::vector<std::string>& args);
// Runs the patcher as main() does: a fatal error is printed, leaves no image file behind
// and gives status 1. Returns the exit status.
int run_guarded(const std::vector<std::string>& args);
