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
void error_at(OutputRun& run, const SourcePlace& place, const std::string& text) {
  ReadingPosition& position = run.position;
  const int32_t file_number = position.file_number, line = position.line_number;
  const char* const name = position.included_name;
  const ExpandedFrom expanded = position.expanded_from;
  position.file_number = place.file_number;
  position.line_number = place.line;
  position.included_name = place.file.c_str();
  position.expanded_from = {};
  error(run, "%s", text.c_str());
  position.file_number = file_number;
  position.line_number = line;
  position.included_name = name;
  position.expanded_from = expanded;
}

// The image as grow makes it: the ROM as loaded, then erased bytes up to the largest grow.
int32_t grown_length(OutputRun& run) {
  return std::max(static_cast<int32_t>(run.image.loaded_rom.size()), run.placement.grow_size);
}

uint8_t grown_byte(OutputRun& run, int32_t address) {
  const std::vector<uint8_t>& rom = run.image.loaded_rom;
  return static_cast<std::size_t>(address) < rom.size() ? rom[static_cast<std::size_t>(address)]
                                                        : ERASED_BYTE;
}

// The declared ranges, each checked against the grown image; free auto adds its runs of $FF.
std::vector<FreeRun> declared_ranges(OutputRun& run) {
  std::vector<FreeRun> ranges;
  const int32_t length = grown_length(run);
  for (const FreeDeclaration& declared : run.placement.declarations) {
    if (!declared.automatic) {
      if (declared.end >= length)
        error_at(run, declared.place,
                 string_printf("Free block $%04X-$%04X reaches past the image's "
                               "end ($%04X bytes; grow makes it longer)",
                               declared.start, declared.end, length));
      else
        ranges.emplace_back(declared.start, declared.end + 1);
      continue;
    }
    const int32_t end = std::min(length, CARTRIDGE_END);
    for (int32_t at = 0; at < end;) {
      if (grown_byte(run, at) != ERASED_BYTE) {
        ++at;
        continue;
      }
      const int32_t start = at;
      while (at < end && grown_byte(run, at) == ERASED_BYTE) ++at;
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

// A run of free bytes [start, end) and the free block (index) it lies in.
struct FreeSpan {
  int32_t start;
  int32_t end;
  int32_t block;
};

// The free runs of the blocks less the bytes ordinary statements stored in pass 1, by address.
std::vector<FreeSpan> unstored_runs(OutputRun& run, const std::vector<FreeBlock>& blocks) {
  std::vector<FreeSpan> runs;
  const uint8_t* const stored = run.placement.stored;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (int32_t at = blocks[i].start; at < blocks[i].end;) {
      if (stored[at] != 0) {
        ++at;
        continue;
      }
      const int32_t start = at;
      while (at < blocks[i].end && stored[at] == 0) ++at;
      runs.push_back({start, at, static_cast<int32_t>(i)});
    }
  }
  return runs;
}

int32_t aligned(int32_t address, int32_t align) {
  const int32_t over = address % align;
  return over == 0 ? address : address + (align - over);
}

// Takes size bytes at the lowest aligned address of runs where they fit and returns the run
// they came from, with at set; runs.size() when none fits. A run shrinks in place: it is split
// only when an alignment skips bytes, which stay free.
std::size_t take_first_fit(std::vector<FreeSpan>& runs, int32_t size, int32_t align, int32_t& at) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    FreeSpan& run = runs[i];
    if (run.start == run.end) continue;  // used up
    at = aligned(run.start, align);
    if (at > run.end || run.end - at < size) continue;
    if (size == 0) return i;
    const FreeSpan taken = run;
    run.start = at + size;
    if (taken.start < at) {
      runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), {taken.start, at, taken.block});
      return i + 1;
    }
    return i;
  }
  return runs.size();
}

std::string largest_left(const std::vector<FreeSpan>& runs) {
  const FreeSpan* largest = nullptr;
  for (const FreeSpan& run : runs)
    if (run.start < run.end &&
        (largest == nullptr || run.end - run.start > largest->end - largest->start))
      largest = &run;
  if (largest == nullptr) return "no free block left";
  return string_printf("largest free block left: %d bytes at $%04X", largest->end - largest->start,
                       largest->start);
}

}  // namespace

void start_placement_pass(OutputRun& run, int pass) {
  PlacementState& placement = run.placement;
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

SourcePlace current_place(OutputRun& run) {
  const char* name = source_name(run);
  return {name != nullptr ? name : "", run.position.file_number, run.position.line_number};
}

void declare_free(OutputRun& run, int32_t start, int32_t end) {
  if (run.pass == 1) run.placement.declarations.push_back({current_place(run), false, start, end});
}

void declare_free_auto(OutputRun& run) {
  if (run.pass == 1) run.placement.declarations.push_back({current_place(run), true, 0, 0});
}

void grow_image(OutputRun& run, int32_t size) {
  ImageState& image = run.image;
  image.length = std::max(image.length, size);
  if (run.pass == 1) run.placement.grow_size = std::max(run.placement.grow_size, size);
}

void begin_block(OutputRun& run, int32_t align) {
  end_block(run);
  PlacementState& placement = run.placement;
  placement.pc_before = run.emitter.pc;
  placement.open_file = run.position.file_number;
  if (run.pass == 1) {
    placement.blocks.push_back({current_place(run), align, 0, 0, -1});
    placement.open = static_cast<int32_t>(placement.blocks.size() - 1);
    move_location(run, 0);
    return;
  }
  // Pass 2 meets the blocks of pass 1 in the same order.
  placement.open = placement.next < static_cast<int32_t>(placement.blocks.size())
                       ? placement.next
                       : static_cast<int32_t>(placement.blocks.size()) - 1;
  ++placement.next;
  move_location(run, placement.open >= 0
                         ? placement.blocks[static_cast<std::size_t>(placement.open)].address
                         : 0);
}

void end_block(OutputRun& run) {
  PlacementState& placement = run.placement;
  if (placement.open < 0) return;
  if (run.pass == 1) {
    // From 0, the counter is the block's size; one that wrapped is more than the space holds.
    const auto size = static_cast<uint32_t>(run.emitter.pc);
    placement.blocks[static_cast<std::size_t>(placement.open)].size =
        size > static_cast<uint32_t>(PLACEMENT_SPACE) ? PLACEMENT_SPACE + 1
                                                      : static_cast<int32_t>(size);
  }
  placement.open = -1;
  move_location(run, placement.pc_before);
}

void end_block_at_file_end(OutputRun& run) {
  if (in_placed_block(run) && run.placement.open_file == run.position.file_number) end_block(run);
}

bool place_blocks(OutputRun& run) {
  PlacementState& placement = run.placement;
  const int32_t errors_before = error_count(run);
  placement.free_blocks = merged(declared_ranges(run));
  if (placement.blocks.empty()) return error_count(run) == errors_before;
  std::vector<FreeSpan> runs = unstored_runs(run, placement.free_blocks);
  for (PlacedBlock& block : placement.blocks) {
    if (placement.declarations.empty()) {
      error_at(run, block.place,
               "freespace needs free space: no free line declares any in this run");
      continue;
    }
    int32_t at = 0;
    const std::size_t from = take_first_fit(runs, block.size, block.align, at);
    if (from == runs.size()) {
      // Nothing was taken: runs are still what was left when the block came.
      const std::string left = largest_left(runs);
      error_at(run, block.place,
               string_printf("No free space for the %d-byte block at \"%s\", Line %d (%s)",
                             block.size, block.place.file.c_str(), block.place.line, left.c_str()));
      continue;
    }
    block.address = at;
    block.free_block = runs[from].block;
  }
  for (const FreeSpan& run : runs)
    if (run.start < run.end)
      placement.free_blocks[static_cast<std::size_t>(run.block)].left.emplace_back(run.start,
                                                                                   run.end);
  placement.placed = error_count(run) == errors_before;
  return placement.placed;
}
