// output/placement_map.hpp: the change map's sections about placed blocks: each block with its
// freespace line, address, size and free block, and what is left of every declared free block.
#pragma once

#include <string>
#include <vector>

#include "output/output_state.hpp"

// The two sections, each beginning with an empty line; empty when the run placed no block.
std::string placement_sections(const PlacementState& placement);
// One flag per address of the address space: 1 where a placed block lies.
std::vector<uint8_t> placed_addresses(const PlacementState& placement);
