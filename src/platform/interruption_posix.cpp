// platform/interruption_posix.cpp: sigaction(2) handlers for SIGINT, SIGTERM and SIGHUP, each
// blocking the others while it runs; after the clean-up the signal is raised again with its
// default action, so the parent sees the process die of it.
#include "platform/interruption.hpp"

#include <atomic>
#include <csignal>

namespace {

constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

void (*run_cleanup)(void* run) = nullptr;
// The run in progress: a signal may come at any point, so it is read and set atomically.
std::atomic<void*> current_run{nullptr};

extern "C" void on_signal(int number) {
  if (void* run = current_run.load()) run_cleanup(run);
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

void on_interruption(void (*cleanup)(void* run)) {
  if (run_cleanup != nullptr) return;
  run_cleanup = cleanup;
  for (const int number : CLEANUP_SIGNALS) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (const int blocked : CLEANUP_SIGNALS) sigaddset(&action.sa_mask, blocked);
    sigaction(number, &action, nullptr);
  }
}

void* set_run_in_progress(void* run) { return current_run.exchange(run); }

void* run_in_progress() { return current_run.load(); }
