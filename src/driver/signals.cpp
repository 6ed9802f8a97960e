// driver/signals.cpp: an interruption (SIGINT, SIGTERM, SIGHUP; Ctrl-C on Windows) first
// removes what an unfinished run would leave; the platform layer then ends the process.
#include "driver/signals.hpp"

#include "diagnostics.hpp"
#include "platform/interruption.hpp"
#include "staged_file.hpp"
#include "symbols/forward_refs.hpp"

namespace {

// run is the run in progress, which the driver handed to the platform layer.
void on_interrupted(void* run_in_progress) {
  Run& run = *static_cast<Run*>(run_in_progress);
  flush_stderr_buffer(run);
  remove_run_files_from_signal(run);
}

}  // namespace

void remove_run_files_from_signal(Run& run) {
  unlink_staged_from_signal(run.staged);
  remove_work_file_from_signal(run);
}

void install_signal_cleanup() { on_interruption(on_interrupted); }
