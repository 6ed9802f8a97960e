// driver/main.cpp: the entry point; the work runs in run_guarded().
// exit() rather than return, so the work-file handler runs after every other clean-up.
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/run.hpp"

int main(int argc, char** argv) {
  std::exit(run_guarded(std::vector<std::string>(argv, argv + argc)));
}
