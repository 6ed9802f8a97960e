// driver/main.cpp: the entry point; the whole run, fatal errors included, is run_guarded().
// By the time exit() runs the atexit handler that removes the work file, every output is closed.
#include <cstdlib>

#include "driver/run.hpp"
#include "platform/program_arguments.hpp"
#include "platform/standard_streams.hpp"

int main(int argc, char** argv) {
  use_binary_standard_streams();
  std::exit(run_guarded(program_arguments(argc, argv)));
}
