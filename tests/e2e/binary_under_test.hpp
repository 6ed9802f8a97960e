// e2e/binary_under_test.hpp: which cartpatch binary the end-to-end tests run.
// CARTPATCH_UNDER_TEST, when set, names it (CI points it at the optimised build/cartpatch).
#pragma once

#include <cstdlib>

// The binary under test: CARTPATCH_UNDER_TEST when set and not empty, else the one built
// beside the tests.
inline const char* binary_under_test() {
  const char* chosen = std::getenv("CARTPATCH_UNDER_TEST");
  return chosen != nullptr && *chosen != '\0' ? chosen : CARTPATCH_BINARY;
}
