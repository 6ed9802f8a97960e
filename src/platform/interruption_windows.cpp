// platform/interruption_windows.cpp: a console control handler. Windows runs it on a new
// thread while the main thread goes on, so the handler does the clean-up and then ends the
// whole process at once with TerminateProcess: no exit handler or C library clean-up runs on
// the main thread's behalf. The status is the one Windows gives a program Ctrl-C ended.
#include "platform/interruption.hpp"

#include <windows.h>

#include <atomic>

namespace {

void (*run_cleanup)() = nullptr;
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
  if (!cleaning.test_and_set()) run_cleanup();
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

void on_interruption(void (*cleanup)()) {
  if (run_cleanup != nullptr) return;
  run_cleanup = cleanup;
  SetConsoleCtrlHandler(on_control, TRUE);
}
