// output/image.hpp: the 64 KB image being patched, which starts as a copy of the ROM, and the
// ROM as loaded. Only output/ changes them: the loader hands the ROM to load_rom_image().
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t IMAGE_SIZE = 0x10000;  // the 6809 address space
constexpr uint8_t ERASED_BYTE = 0xFF;    // what the image holds where nothing was loaded or stored

inline uint8_t mem[IMAGE_SIZE];          // the image, indexed by 16-bit address
inline int32_t Image_length = 0;         // bytes of the image to write out; only grows
inline uint32_t Rom_crc32 = 0;           // CRC-32 of the ROM as loaded
inline std::vector<uint8_t> Loaded_rom;  // the ROM as loaded; restored into mem before pass 2

// Makes rom the ROM as loaded and the whole image: the rest erased, the length rom's, the
// CRC-32 taken.
void load_rom_image(std::span<const uint8_t> rom);
// Lays the ROM as loaded over an erased image again, for a new pass.
void restore_rom_image();
// Erases the whole image and forgets the ROM (a new run).
void reset_image();
// The image as it will be written: mem up to Image_length.
std::span<const uint8_t> image_bytes();
