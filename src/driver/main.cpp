// driver/main.cpp: the entry point; the whole run, fatal errors included, is run_guarded().
// By the time exit() runs the atexit handler that removes the work file, every output is closed.
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.hpp"

int main(int argc, char** argv) {
  std::exit(run_guarded(std::vector<std::string>(argv, argv + argc)));
}
