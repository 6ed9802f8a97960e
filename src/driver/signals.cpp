// driver/signals.cpp: SIGINT, SIGTERM and SIGHUP remove what an unfinished run would leave,
// then re-raise the signal with its default action, so the parent sees the usual status.
#include "driver/signals.hpp"

#include <unistd.h>

#include <csignal>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "staged_file.hpp"
#include "symbols/forward_refs.hpp"

namespace {

constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_signal(int number) {
  flush_stderr_buffer();
  remove_run_files_from_signal();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

void remove_run_files_from_signal() {
  unlink_staged_from_signal();
  remove_work_file_from_signal();
}

void install_signal_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int number : CLEANUP_SIGNALS) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (const int blocked : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, blocked);
    sigaction(number, &action, nullptr);
  }
}
