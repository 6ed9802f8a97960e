// driver/replaced_code.hpp: what a patch did to the ROM's code: the instructions each stored
// range replaced and those now there, and the ranges that end inside an original instruction.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "output/change_map.hpp"
#include "source_syntax.hpp"

// The warnings (without "Warning: ") about ranges whose last byte an instruction stored and
// that end inside an instruction of the ROM, decoded from the range's first address. An
// original instruction of erased ($FF) bytes only, or one that runs past the ROM, is not one.
std::vector<std::string> cut_instruction_warnings(std::span<const uint8_t> rom,
                                                  const std::vector<StoredRange>& ranges,
                                                  Syntax syntax);

// For each range in the ROM that holds code: the ROM's instructions from its first address up
// to the first instruction boundary at or past its end ("erased" for $FF bytes), and the
// image's instructions that start inside it.
std::vector<RangeCode> replaced_code(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                                     const std::vector<StoredRange>& ranges, Syntax syntax);
