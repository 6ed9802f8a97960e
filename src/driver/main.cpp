// driver/main.cpp: the entry point; the whole run, fatal errors included, is run_guarded().
// By the time exit() runs the atexit handler that removes the work file, every output is closed.
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.hpp"

int main(int argc, char** argv) {
  // The tables grow by doubling. Kept on the heap and never given back, a freed table's pages
  // serve the next growth instead of fresh pages, each of which costs a page fault.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  std::exit(run_guarded(std::vector<std::string>(argv, argv + argc)));
}
