// crc32.hpp: the standard reflected CRC-32 (ISO-HDLC, IEEE 802.3, zlib).
// Of the ROM as loaded (the crc directive compares against it), the image and the patch files.
#pragma once

#include <cstddef>
#include <cstdint>

// Returns the CRC-32 of length bytes at data; 0 for no data or a length of 0.
uint32_t crc32(const uint8_t* data, std::size_t length);
