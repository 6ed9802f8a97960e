// output/image.cpp: loading the ROM into the image and restoring it for pass 2.
// The image is erased ($FF) wherever the ROM does not reach.
#include "output/image.hpp"

#include <algorithm>
#include <cstring>

#include "crc32.hpp"

void load_rom_image(std::span<const uint8_t> rom) {
  output_run().image.loaded_rom.assign(rom.begin(), rom.end());
  restore_rom_image();
  output_run().image.rom_crc32 =
      crc32(output_run().image.loaded_rom.data(), output_run().image.loaded_rom.size());
}

void restore_rom_image() {
  std::memset(output_run().image.bytes, ERASED_BYTE, sizeof output_run().image.bytes);
  std::copy(output_run().image.loaded_rom.begin(), output_run().image.loaded_rom.end(),
            output_run().image.bytes);
  output_run().image.length = static_cast<int32_t>(output_run().image.loaded_rom.size());
}

std::span<const uint8_t> image_bytes() {
  return {output_run().image.bytes, static_cast<std::size_t>(output_run().image.length)};
}

void start_image_pass(int pass) {
  // Pass 2 lays its bytes over the ROM as loaded, not over pass 1's provisional bytes.
  if (pass == 2) restore_rom_image();
}
