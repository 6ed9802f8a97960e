// web/web_entry.cpp: the browser page's way into the tool: one command line, run by a new run
// object in a folder of the in-memory file system, ended as a process exit would end it.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.hpp"

// Runs `cartpatch argv[0..argc)` (argv[0] the program name) in folder and returns the exit
// status the command line would give.
extern "C" EMSCRIPTEN_KEEPALIVE int cartpatch_run_in(const char* folder, int argc, char** argv) {
  // The file system starts with umask 0777, which would leave every output unreadable.
  ::umask(022);
  const auto run = std::make_unique<Run>();
  run->folder = folder;
  // The run ends as the process would: its work file closed and (outside debug mode) removed.
  const int status = run_guarded(*run, std::vector<std::string>(argv, argv + argc));
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
