// platform/interruption_windows.cpp: a console control handler. Windows runs it on a new
// thread while the main thread goes on, so the handler does the clean-up and then ends the
// whole process at once with TerminateProcess: no exit handler or C library clean-up runs on
// the main thread's behalf. The status is the one Windows gives a program Ctrl-C ended.
#include "platform/interruption.hpp"

#include <windows.h>

#include <atomic>

namespace {

void (*run_cleanup)(void* run) = nullptr;
// The run in progress: a signal may come at any point, so it is read and set atomically.
std::atomic<void*> current_run{nullptr};
std::atomic_flag cleaning = ATOMIC_FLAG_INIT;  // Ctrl-C twice cleans up once

BOOL WINAPI on_control(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
  }
  if (!cleaning.test_and_set())
    if (void* run = current_run.load()) run_cleanup(run);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

void on_interruption(void (*cleanup)(void* run)) {
  if (run_cleanup != nullptr) return;
  run_cleanup = cleanup;
  SetConsoleCtrlHandler(on_control, TRUE);
}

void* set_run_in_progress(void* run) { return current_run.exchange(run); }

void* run_in_progress() { return current_run.load(); }
