// output/ips_patch.hpp: the .ips patch file, which turns the ROM as loaded into the image.
// "PATCH", then records (offset, size, data; or a run of one value), then "EOF"; big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Returns the whole .ips file that turns rom into image. Its records cover every byte that
// differs from the ROM and every byte past the ROM's end, nothing else. The image is never
// shorter than the ROM (throws std::invalid_argument otherwise, since IPS cannot shorten a
// file) nor longer than the offsets below "EOF" reach (std::length_error).
std::string ips_patch(std::span<const uint8_t> rom, std::span<const uint8_t> image);
