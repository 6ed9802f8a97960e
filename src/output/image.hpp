// output/image.hpp: the 64 KB image being patched, which starts as a copy of the ROM, and the
// ROM as loaded. Only output/ changes them: the loader hands the ROM to load_rom_image().
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "output/output_state.hpp"

// Makes rom the ROM as loaded and the whole image: the rest erased, the length rom's, the
// CRC-32 taken.
void load_rom_image(OutputRun& run, std::span<const uint8_t> rom);
// Lays the ROM as loaded over an erased image again, for a new pass.
void restore_rom_image(OutputRun& run);
// The start of a pass: pass 2 starts from the ROM as loaded again.
void start_image_pass(OutputRun& run, int pass);
// The image as it will be written: its bytes up to its length.
std::span<const uint8_t> image_bytes(OutputRun& run);
