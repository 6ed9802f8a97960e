// driver/main.cpp: the entry point; the whole run, fatal errors included, is run_guarded().
// A run closes and removes its work file as it ends; the exit handler covers an exit during one.
#include <cstdio>
#include <cstdlib>

#include "driver/run.hpp"
#include "platform/program_arguments.hpp"
#include "platform/standard_streams.hpp"

int main(int argc, char** argv) {
  use_binary_standard_streams();
  if (std::atexit(close_run_at_exit) != 0) {
    std::fputs("cannot set exit function\n", stderr);
    return 1;
  }
  std::exit(run_guarded(program_arguments(argc, argv)));
}
