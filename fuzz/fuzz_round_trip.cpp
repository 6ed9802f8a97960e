// fuzz_round_trip.cpp: a window of the image from the first byte the run stored, written as
// source in the run's syntax and assembled by a second run over the image.
#include "fuzz_round_trip.hpp"

#include <stdio.h>
#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "m6809/disassembly_source.hpp"

namespace {

constexpr uint32_t WINDOW = 512;  // bytes disassembled: enough for a patch, quick to assemble
constexpr char CARTRIDGE_MARK[] = "g GCE";

std::string slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void check_disassembly_round_trip(const RunImage& kept) {
  const std::string& image = kept.image;
  if (image.rfind(CARTRIDGE_MARK, 0) != 0 || kept.first_store >= image.size()) return;
  const uint32_t start = kept.first_store;
  const uint32_t last = std::min<uint32_t>(start + WINDOW, image.size()) - 1;
  const Syntax syntax = kept.syntax;
  const std::vector<uint8_t> bytes(image.begin(), image.end());
  const std::string source = disassembly_source(bytes, start, last, syntax);

  FuzzCase again;
  again.files = {{"round.vec", image}, {"round.asm", source}};
  again.args = {"cartpatch", "-q", syntax == Syntax::as09 ? "--syntax=as09" : "--syntax=classic",
                "round.vec", "round.asm"};
  const int status = run_case(again);
  if (status != 0 || slurp("-patched.vec") != image) {
    // Standard error is thrown away during a fuzz run: write to the descriptor itself.
    dprintf(2, "disassembly round trip failed (status %d) for:\n%s", status, source.c_str());
    std::abort();
  }
}
