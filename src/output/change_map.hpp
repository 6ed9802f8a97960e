// output/change_map.hpp: the change map, a report for a person of what the patch stored where.
// Pass 2 notes each stored address with its statement in Store_log; the report reads that log.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "options.hpp"
#include "output/image.hpp"
#include "run_state.hpp"

// A statement that stored bytes in pass 2. The name is copied, since the current file changes.
struct StoreStatement {
  std::string file;
  int32_t file_number = 0;  // Cfn, which tells a file named twice apart
  int32_t line = 0;
};
// The statements that stored one address in pass 2, as numbers into StoreLog::statements plus
// one; 0 where nothing was stored. A third statement storing there replaces the second.
struct AddressStores {
  uint32_t first = 0;
  uint32_t last = 0;
};
struct StoreLog {
  std::vector<StoreStatement> statements;  // in the order they first stored a byte
  std::vector<AddressStores> by_address;   // empty until the first store, then IMAGE_SIZE
};
// Filled in pass 2 while the change map is asked for. Only change_map.cpp changes it.
inline StoreLog Store_log;

// Forgets every store (a new run).
void reset_store_log();

// Notes in Store_log that the current statement stored a byte at address (0 to 0xFFFF).
// The emitter calls it in pass 2 while g_options.change_map is on.
void note_store(uint32_t address);

// Returns the text of the .map file: the ROM as loaded and its path, the image (mem up to
// Image_length) and its path, whether the image was written (a failed run writes none), and the
// stores of pass 2. The layout is described at the top of change_map.cpp.
std::string change_map_text(std::span<const uint8_t> rom, const std::string& rom_path,
                            std::span<const uint8_t> image, const std::string& image_path,
                            bool image_written, const StoreLog& log);

// Returns the map's warnings, without a "Warning: " prefix: the image no longer begins with
// the cartridge mark, bytes were stored at $8000 or above. Empty when all is well.
std::vector<std::string> change_map_warnings(std::span<const uint8_t> image, const StoreLog& log);
