// output/change_map.hpp: the change map, a report for a person of what the patch stored where.
// Pass 2 notes each stored address with its statement in the run's store log; the report reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "options.hpp"
#include "output/image.hpp"
#include "output/output_state.hpp"
#include "run_state.hpp"

// Notes in the run's store log that the current statement stored a byte at address (0-0xFFFF).
// The emitter calls it for every byte stored in pass 2.
void note_store(OutputRun& run, uint32_t address);

// A maximal run of addresses stored in pass 2, split at the ROM's end, [begin, end).
struct StoredRange {
  uint32_t begin = 0;
  uint32_t end = 0;
  bool appended = false;      // past the ROM's end
  bool code = false;          // an instruction stored one of its bytes
  bool ends_in_code = false;  // an instruction stored its last byte
};
// The stored ranges in address order, as the map lists them.
std::vector<StoredRange> stored_ranges(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                                       const StoreLog& log);

// What the map shows beside the stored bytes that the map itself cannot work out: the code a
// range replaced and the code now there (one line each, from the range's first address), and
// more warnings.
struct RangeCode {
  uint32_t begin = 0;
  std::vector<std::string> was;
  std::vector<std::string> now;
};
struct MapAdditions {
  std::vector<std::string> warnings;  // without a "Warning: " prefix
  std::vector<RangeCode> code;        // in address order, for the ranges that hold code
};
// Returns the text of the .map file: the ROM as loaded and its path, the image (its bytes up to
// its length) and its path, whether the image was written (a failed run writes none), and the
// stores of pass 2; with placement, the blocks placed and the free blocks left (placement_map.hpp).
// The layout is described at the top of change_map.cpp.
std::string change_map_text(std::span<const uint8_t> rom, const std::string& rom_path,
                            std::span<const uint8_t> image, const std::string& image_path,
                            bool image_written, const StoreLog& log,
                            const MapAdditions& additions = {},
                            const PlacementState* placement = nullptr);

// Returns the map's warnings, without a "Warning: " prefix: the image no longer begins with
// the cartridge mark, bytes were stored at $8000 or above. Empty when all is well.
std::vector<std::string> change_map_warnings(std::span<const uint8_t> image, const StoreLog& log);
