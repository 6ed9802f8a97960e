// current_run.cpp: the pointer to the run a test made current.
#include "current_run.hpp"

RunState*& current_run_slot() {
  static RunState* current = nullptr;
  return current;
}
