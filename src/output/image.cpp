// output/image.cpp: loading the ROM into the image and restoring it for pass 2.
// The image is erased ($FF) wherever the ROM does not reach.
#include "output/image.hpp"

#include <algorithm>
#include <cstring>

#include "crc32.hpp"

void load_rom_image(std::span<const uint8_t> rom) {
  Loaded_rom.assign(rom.begin(), rom.end());
  restore_rom_image();
  Rom_crc32 = crc32(Loaded_rom.data(), Loaded_rom.size());
}

void restore_rom_image() {
  std::memset(mem, ERASED_BYTE, sizeof mem);
  std::copy(Loaded_rom.begin(), Loaded_rom.end(), mem);
  Image_length = static_cast<int32_t>(Loaded_rom.size());
}

void reset_image() {
  std::memset(mem, ERASED_BYTE, sizeof mem);
  Image_length = 0;
  Rom_crc32 = 0;
  Loaded_rom.clear();
}

std::span<const uint8_t> image_bytes() { return {mem, static_cast<std::size_t>(Image_length)}; }
