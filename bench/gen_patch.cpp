// bench/gen_patch.cpp: writes a generated patch source (or the matching ROM) to standard output.
//   gen_patch <normal|forward|shuffled|distinct|long> <lines> [seed]     gen_patch rom <bytes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/patch_generator.hpp"

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "rom") {
    const std::string rom = generate_rom(std::strtoul(argv[2], nullptr, 10));
    std::fwrite(rom.data(), 1, rom.size(), stdout);
    return 0;
  }
  PatchShape shape;
  if (argc < 3 || !parse_patch_kind(argv[1], shape.kind)) {
    std::fputs(
        "usage: gen_patch normal|forward|shuffled|distinct|long LINES [SEED]\n"
        "       gen_patch rom BYTES\n",
        stderr);
    return 1;
  }
  shape.lines = std::atoi(argv[2]);
  if (argc > 3) shape.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  const std::string text = generate_patch(shape);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
