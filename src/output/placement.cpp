// output/placement.cpp: the free blocks, the blocks freespace starts and first-fit placement.
// Free runs are half-open [start, end) address ranges kept in address order.
#include "output/placement.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "diagnostics.hpp"
#include "output/emitter.hpp"

namespace {

constexpr int32_t CARTRIDGE_END = 0x8000;  // free space lies in the cartridge, $0000-$7FFF
constexpr int32_t MIN_AUTO_RUN = 16;       // free auto takes runs of at least this many $FF bytes

using FreeRun = std::pair<int32_t, int32_t>;  // [first, second)

// Reports an error at place, as if its line were being read.
void error_at(const SourcePlace& place, const std::string& text) {
  ReadingPosition& position = this_run().position;
  const int32_t file_number = position.file_number, line = position.line_number;
  const char* const name = position.included_name;
  const ExpandedFrom expanded = position.expanded_from;
  position.file_number = place.file_number;
  position.line_number = place.line;
  position.included_name = place.file.c_str();
  position.expanded_from = {};
  error("%s", text.c_str());
  position.file_number = file_number;
  position.line_number = line;
  position.included_name = name;
  position.expanded_from = expanded;
}

// The image as grow makes it: the ROM as loaded, then erased bytes up to the largest grow.
int32_t grown_length() {
  return std::max(static_cast<int32_t>(output_run().image.loaded_rom.size()),
                  output_run().placement.grow_size);
}

uint8_t grown_byte(int32_t address) {
  const std::vector<uint8_t>& rom = output_run().image.loaded_rom;
  return static_cast<std::size_t>(address) < rom.size() ? rom[static_cast<std::size_t>(address)]
                                                        : ERASED_BYTE;
}

// The declared ranges, each checked against the grown image; free auto adds its runs of $FF.
std::vector<FreeRun> declared_ranges() {
  std::vector<FreeRun> ranges;
  const int32_t length = grown_length();
  for (const FreeDeclaration& declared : output_run().placement.declarations) {
    if (!declared.automatic) {
      if (declared.end >= length)
        error_at(declared.place, string_printf("Free block $%04X-$%04X reaches past the image's "
                                               "end ($%04X bytes; grow makes it longer)",
                                               declared.start, declared.end, length));
      else
        ranges.emplace_back(declared.start, declared.end + 1);
      continue;
    }
    const int32_t end = std::min(length, CARTRIDGE_END);
    for (int32_t at = 0; at < end;) {
      if (grown_byte(at) != ERASED_BYTE) {
        ++at;
        continue;
      }
      const int32_t start = at;
      while (at < end && grown_byte(at) == ERASED_BYTE) ++at;
      if (at - start >= MIN_AUTO_RUN) ranges.emplace_back(start, at);
    }
  }
  return ranges;
}

// Overlapping and adjacent ranges become one block.
std::vector<FreeBlock> merged(std::vector<FreeRun> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<FreeBlock> blocks;
  for (const FreeRun& range : ranges) {
    if (!blocks.empty() && range.first <= blocks.back().end)
      blocks.back().end = std::max(blocks.back().end, range.second);
    else
      blocks.push_back({range.first, range.second, {}});
  }
  return blocks;
}

// The free runs of the blocks less the bytes ordinary statements stored in pass 1.
std::vector<FreeRun> unstored_runs(const std::vector<FreeBlock>& blocks) {
  std::vector<FreeRun> runs;
  const uint8_t* const stored = output_run().placement.stored;
  for (const FreeBlock& block : blocks) {
    for (int32_t at = block.start; at < block.end;) {
      if (stored[at] != 0) {
        ++at;
        continue;
      }
      const int32_t start = at;
      while (at < block.end && stored[at] == 0) ++at;
      runs.emplace_back(start, at);
    }
  }
  return runs;
}

int32_t aligned(int32_t address, int32_t align) {
  const int32_t over = address % align;
  return over == 0 ? address : address + (align - over);
}

// Takes size bytes at the lowest aligned address of runs where they fit; -1 when none does.
int32_t take_first_fit(std::vector<FreeRun>& runs, int32_t size, int32_t align) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto [start, end] = runs[i];
    const int32_t at = aligned(start, align);
    if (at > end || end - at < size) continue;
    if (size == 0) return at;
    // The bytes skipped to reach the alignment stay free, and so do those after the block.
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
    if (at + size < end)
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), {at + size, end});
    if (start < at) runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), {start, at});
    return at;
  }
  return -1;
}

std::string largest_left(const std::vector<FreeRun>& runs) {
  const FreeRun* largest = nullptr;
  for (const FreeRun& run : runs)
    if (largest == nullptr || run.second - run.first > largest->second - largest->first)
      largest = &run;
  if (largest == nullptr) return "no free block left";
  return string_printf("largest free block left: %d bytes at $%04X",
                       largest->second - largest->first, largest->first);
}

int32_t block_holding(const std::vector<FreeBlock>& blocks, int32_t address) {
  for (std::size_t i = 0; i < blocks.size(); ++i)
    if (address >= blocks[i].start && address <= blocks[i].end) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

void start_placement_pass(int pass) {
  PlacementState& placement = output_run().placement;
  placement.open = -1;
  placement.next = 0;
  placement.statement_block = 0;
  if (pass != 1) return;
  placement.declarations.clear();
  placement.blocks.clear();
  placement.free_blocks.clear();
  placement.grow_size = 0;
  placement.placed = false;
  std::fill(std::begin(placement.stored), std::end(placement.stored), uint8_t{0});
}

SourcePlace current_place() {
  const char* name = source_name();
  return {name != nullptr ? name : "", this_run().position.file_number,
          this_run().position.line_number};
}

void declare_free(int32_t start, int32_t end) {
  if (this_run().pass == 1)
    output_run().placement.declarations.push_back({current_place(), false, start, end});
}

void declare_free_auto() {
  if (this_run().pass == 1)
    output_run().placement.declarations.push_back({current_place(), true, 0, 0});
}

void grow_image(int32_t size) {
  ImageState& image = output_run().image;
  image.length = std::max(image.length, size);
  if (this_run().pass == 1)
    output_run().placement.grow_size = std::max(output_run().placement.grow_size, size);
}

void begin_block(int32_t align) {
  end_block();
  PlacementState& placement = output_run().placement;
  placement.pc_before = output_run().emitter.pc;
  placement.open_file = this_run().position.file_number;
  if (this_run().pass == 1) {
    placement.blocks.push_back({current_place(), align, 0, 0, -1});
    placement.open = static_cast<int32_t>(placement.blocks.size() - 1);
    move_location(0);
    return;
  }
  // Pass 2 meets the blocks of pass 1 in the same order.
  placement.open = placement.next < static_cast<int32_t>(placement.blocks.size())
                       ? placement.next
                       : static_cast<int32_t>(placement.blocks.size()) - 1;
  ++placement.next;
  move_location(
      placement.open >= 0 ? placement.blocks[static_cast<std::size_t>(placement.open)].address : 0);
}

void end_block() {
  PlacementState& placement = output_run().placement;
  if (placement.open < 0) return;
  if (this_run().pass == 1) {
    // From 0, the counter is the block's size; one that wrapped is more than the space holds.
    const auto size = static_cast<uint32_t>(output_run().emitter.pc);
    placement.blocks[static_cast<std::size_t>(placement.open)].size =
        size > static_cast<uint32_t>(PLACEMENT_SPACE) ? PLACEMENT_SPACE + 1
                                                      : static_cast<int32_t>(size);
  }
  placement.open = -1;
  move_location(placement.pc_before);
}

void end_block_at_file_end() {
  if (in_placed_block() && output_run().placement.open_file == this_run().position.file_number)
    end_block();
}

bool place_blocks() {
  PlacementState& placement = output_run().placement;
  const int32_t errors_before = error_count();
  placement.free_blocks = merged(declared_ranges());
  if (placement.blocks.empty()) return error_count() == errors_before;
  std::vector<FreeRun> runs = unstored_runs(placement.free_blocks);
  for (PlacedBlock& block : placement.blocks) {
    if (placement.declarations.empty()) {
      error_at(block.place, "freespace needs free space: no free line declares any in this run");
      continue;
    }
    const std::string left = largest_left(runs);
    const int32_t at = take_first_fit(runs, block.size, block.align);
    if (at < 0) {
      error_at(block.place,
               string_printf("No free space for the %d-byte block at \"%s\", Line %d (%s)",
                             block.size, block.place.file.c_str(), block.place.line, left.c_str()));
      continue;
    }
    block.address = at;
    block.free_block = block_holding(placement.free_blocks, at);
  }
  for (FreeBlock& free : placement.free_blocks)
    for (const FreeRun& run : runs)
      if (run.first >= free.start && run.second <= free.end) free.left.push_back(run);
  placement.placed = error_count() == errors_before;
  return placement.placed;
}
