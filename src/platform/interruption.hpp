// platform/interruption.hpp: what happens when the user interrupts a run. The clean-up runs,
// then the process ends the way an interrupted program ends on its system, so that the shell
// or the calling program sees an interruption and not an ordinary failure.
#pragma once

// From now on an interruption (SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl-C, Ctrl-Break or the
// console closing on Windows) calls cleanup, then ends the process: on POSIX by the signal
// itself, on Windows with STATUS_CONTROL_C_EXIT (0xC000013A). Installs once per process; a
// later call changes nothing. cleanup may only call what a signal handler may: on Windows it
// runs on a thread of its own while the main thread goes on, so it takes no lock and does not
// allocate.
void on_interruption(void (*cleanup)(void* run));
// The run an interruption cleans up after, handed to cleanup (nothing is cleaned up while it is
// nullptr), and which the exit handler closes. The driver sets it for each step of a run and
// gives the one before back when the step ends. Returns the one set before.
void* set_run_in_progress(void* run);
// The run set_run_in_progress() set, or nullptr.
void* run_in_progress();
