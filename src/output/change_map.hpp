// output/change_map.hpp: the change map, a report for a person of what the patch stored where.
// Pass 2 notes each stored address with its statement in Store_log; the report reads that log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "options.hpp"
#include "output/image.hpp"
#include "output/output_state.hpp"
#include "run_state.hpp"

// Notes in Store_log that the current statement stored a byte at address (0 to 0xFFFF).
// The emitter calls it in pass 2 while g_options.change_map is on.
void note_store(uint32_t address);

// Returns the text of the .map file: the ROM as loaded and its path, the image (mem up to
// Image_length) and its path, whether the image was written (a failed run writes none), and the
// stores of pass 2; with placement, the blocks placed and the free blocks left (placement_map.hpp).
// The layout is described at the top of change_map.cpp.
std::string change_map_text(std::span<const uint8_t> rom, const std::string& rom_path,
                            std::span<const uint8_t> image, const std::string& image_path,
                            bool image_written, const StoreLog& log,
                            const PlacementState* placement = nullptr);

// Returns the map's warnings, without a "Warning: " prefix: the image no longer begins with
// the cartridge mark, bytes were stored at $8000 or above. Empty when all is well.
std::vector<std::string> change_map_warnings(std::span<const uint8_t> image, const StoreLog& log);
