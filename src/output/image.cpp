// output/image.cpp: loading the ROM into the image and restoring it for pass 2.
// The image is erased ($FF) wherever the ROM does not reach.
#include "output/image.hpp"

#include <algorithm>
#include <cstring>

#include "crc32.hpp"

void load_rom_image(OutputRun& run, std::span<const uint8_t> rom) {
  run.image.loaded_rom.assign(rom.begin(), rom.end());
  restore_rom_image(run);
  run.image.rom_crc32 = crc32(run.image.loaded_rom.data(), run.image.loaded_rom.size());
}

void restore_rom_image(OutputRun& run) {
  std::memset(run.image.bytes, ERASED_BYTE, sizeof run.image.bytes);
  std::copy(run.image.loaded_rom.begin(), run.image.loaded_rom.end(), run.image.bytes);
  run.image.length = static_cast<int32_t>(run.image.loaded_rom.size());
}

std::span<const uint8_t> image_bytes(OutputRun& run) {
  return {run.image.bytes, static_cast<std::size_t>(run.image.length)};
}

void start_image_pass(OutputRun& run, int pass) {
  // Pass 2 lays its bytes over the ROM as loaded, not over pass 1's provisional bytes.
  if (pass == 2) restore_rom_image(run);
}
