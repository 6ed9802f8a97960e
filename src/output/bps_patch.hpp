// output/bps_patch.hpp: the .bps patch file, which turns the ROM as loaded into the image.
// "BPS1", sizes and actions as variable-length numbers, then three CRC-32s, little-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Returns the whole .bps file that turns rom into image: SourceRead for the bytes that are
// the ROM's, TargetRead for the others, and a TargetCopy of the byte just written for long
// runs of one value. Ends with the CRC-32 of the ROM, of the image and of the patch.
std::string bps_patch(std::span<const uint8_t> rom, std::span<const uint8_t> image);

// Appends n as a variable-length number: seven bits a byte, lowest first, bit 7 set on the
// last byte, and one subtracted after each byte that is not the last (unlike LEB128, every
// number has exactly one encoding).
void put_bps_number(std::string& out, uint64_t n);
