// driver/run.hpp: one run of the patcher, from the command line to the exit status. Phases
// never go back: options, ROM, work file, pass 1, outputs, pass 2, reports, image.
#pragma once

#include <string>
#include <vector>

#include "driver/run_object.hpp"

// Starts pass 1 or 2 of run: every part's start of a pass, in one loop.
void start_pass(Run& run, int pass);
// Runs the next step of run on args (args[0] is the program name): first the command line, the
// ROM and the work file, then pass 1, then the outputs and pass 2 with the reports and the
// image. During each step run is the run in progress that an interruption or an exit cleans up
// after; a fatal error is printed and ends the run. Returns
// false once the run has ended (run.status is then final; call end_run()).
bool run_next_step(Run& run, const std::vector<std::string>& args);
// Ends run: after a failure the reports that every output being open allows are put in place,
// the messages are written out, the temporary outputs removed and the work file closed (and
// removed outside debug mode). Returns the exit status.
int end_run(Run& run);
// Runs every step of run and ends it, as main() does: a fatal error is printed, leaves no image
// file behind and gives status 1. Returns the exit status.
int run_guarded(Run& run, const std::vector<std::string>& args);
// The same in a new run object of the current directory.
int run_guarded(const std::vector<std::string>& args);
// The exit handler main() installs: closes the work file of a run still in progress.
void close_run_at_exit();
