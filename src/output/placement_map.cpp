// output/placement_map.cpp: the placed blocks and the free blocks left, for the change map.
//
//   Placed blocks, in the order read
//     Address  Length  Free block   freespace line
//     $0FF8         9  $0FF8-$1FFF  hook1.asm:7
//     $1010        19  $0FF8-$1FFF  hook2.asm:4
//
//   Free blocks declared, and what is left of each
//     Block        Length    Left  Free runs left
//     $0FF8-$1FFF    4104    4076  $1001-$100F
//                                  $1023-$1FFF
#include "output/placement_map.hpp"

#include "diagnostics.hpp"

namespace {

std::string range_text(int32_t start, int32_t end) {
  return string_printf("$%04X-$%04X", static_cast<uint32_t>(start), static_cast<uint32_t>(end - 1));
}

}  // namespace

std::string placement_sections(const PlacementState& placement) {
  if (placement.blocks.empty() || !placement.placed) return {};
  std::string out =
      "\nPlaced blocks, in the order read\n"
      "  Address  Length  Free block   freespace line\n";
  for (const PlacedBlock& block : placement.blocks) {
    const std::string free =
        block.free_block >= 0
            ? range_text(placement.free_blocks[static_cast<std::size_t>(block.free_block)].start,
                         placement.free_blocks[static_cast<std::size_t>(block.free_block)].end)
            : std::string(11, '?');
    out += string_printf("  $%04X%10d  %s  %s:%d\n", static_cast<uint32_t>(block.address),
                         block.size, free.c_str(), block.place.file.c_str(), block.place.line);
  }
  out +=
      "\nFree blocks declared, and what is left of each\n"
      "  Block        Length    Left  Free runs left\n";
  for (const FreeBlock& free : placement.free_blocks) {
    int32_t left = 0;
    for (const auto& run : free.left) left += run.second - run.first;
    out += string_printf("  %s  %6d  %6d  ", range_text(free.start, free.end).c_str(),
                         free.end - free.start, left);
    if (free.left.empty()) out += "(none)\n";
    for (std::size_t i = 0; i < free.left.size(); ++i)
      out += (i == 0 ? "" : std::string(31, ' ')) +
             range_text(free.left[i].first, free.left[i].second) + "\n";
  }
  return out;
}

std::vector<uint8_t> placed_addresses(const PlacementState& placement) {
  std::vector<uint8_t> placed(PLACEMENT_SPACE, 0);
  if (!placement.placed) return placed;
  for (const PlacedBlock& block : placement.blocks)
    for (int32_t at = block.address; at < block.address + block.size && at < PLACEMENT_SPACE; ++at)
      placed[static_cast<std::size_t>(at)] = 1;
  return placed;
}
