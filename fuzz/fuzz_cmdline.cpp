// fuzz_cmdline.cpp: libFuzzer target for the command line: the input is the argument list,
// run against a fixed ROM and patch file in the scratch directory (see fuzz_input.hpp).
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
  return run_discarding_stderr(decode_cmdline_input(data, size));
}
