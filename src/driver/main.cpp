// driver/main.cpp: the entry point; the whole run, fatal errors included, is run_guarded().
// By the time exit() runs the atexit handler that removes the work file, every output is closed.
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.hpp"

int main(int argc, char** argv) {
  // A block of 64 KiB or more gets a mapping of its own, which realloc can move to a larger
  // one without copying (the symbol table grows that way), and which is given back whole.
  mallopt(M_MMAP_THRESHOLD, 64 << 10);
  std::exit(run_guarded(std::vector<std::string>(argv, argv + argc)));
}
