// web/web_entry.cpp: the browser page's way into the tool: one command line, run in a folder of
// the in-memory file system and ended as a process exit would end it, since the page lives on.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/run.hpp"
#include "symbols/forward_refs.hpp"

// Runs `cartpatch argv[0..argc)` (argv[0] the program name) in folder and returns the exit
// status the command line would give, or -1 when the folder cannot be entered.
extern "C" EMSCRIPTEN_KEEPALIVE int cartpatch_run_in(const char* folder, int argc, char** argv) {
  // The file system starts with umask 0777, which would leave every output unreadable.
  ::umask(022);
  if (::chdir(folder) != 0) return -1;
  reset_run();
  const int status = run_guarded(std::vector<std::string>(argv, argv + argc));
  // What the process exit does on the command line: the atexit handler never runs here.
  close_work_file_at_exit();
  std::fflush(stdout);
  std::fflush(stderr);
  static_cast<void>(::chdir("/"));
  return status;
}
