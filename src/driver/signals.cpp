// driver/signals.cpp: an interruption (SIGINT, SIGTERM, SIGHUP; Ctrl-C on Windows) first
// removes what an unfinished run would leave; the platform layer then ends the process.
#include "driver/signals.hpp"

#include "diagnostics.hpp"
#include "platform/interruption.hpp"
#include "staged_file.hpp"
#include "symbols/forward_refs.hpp"

namespace {

void on_interrupted() {
  flush_stderr_buffer(this_run());
  remove_run_files_from_signal();
}

}  // namespace

void remove_run_files_from_signal() {
  unlink_staged_from_signal(this_run().staged);
  remove_work_file_from_signal(symbols_run());
}

void install_signal_cleanup() { on_interruption(on_interrupted); }
