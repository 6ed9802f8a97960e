// fuzz_run.cpp: libFuzzer target for a whole run over an arbitrary patch text, with the
// options and a small ROM chosen by the input's first bytes (see fuzz_input.hpp).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.hpp"
#include "fuzz_scratch.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!enter_scratch_directory(argc, argv)) std::exit(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return run_discarding_stderr(decode_run_input(data, size));
}
