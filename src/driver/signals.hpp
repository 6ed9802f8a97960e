// driver/signals.hpp: clean-up when the run is interrupted by SIGINT, SIGTERM or SIGHUP.
// The temporary outputs and the work file this run made go; the process then dies of the signal.
#pragma once

#include "driver/run_object.hpp"

// Installs the handlers (once per process).
void install_signal_cleanup();

// What the handlers do before the process ends: removes the temporary outputs and, outside
// debug mode, the work file if this run created it. Uses only async-signal-safe calls.
void remove_run_files_from_signal(Run& run);
