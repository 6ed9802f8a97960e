// front/name_hint.hpp: the instruction, directive or macro a misspelt op most likely meant,
// for the hint that ends the "Unrecognized Mnemonic" error.
#pragma once

#include "front/front_state.hpp"

#include <string>
#include <string_view>

// The edits (insertions, deletions and substitutions of one character) that turn a into b,
// letter case ignored; any count above limit is given as limit + 1.
int edit_distance(std::string_view a, std::string_view b, int limit);

// The name within two edits of written that the run knows, as it is defined: a macro whose
// name differs only in letter case first, then the fewest edits, ties going to the instruction
// table's order, then the directives of the current syntax, then the macros. Empty when none
// is that near.
std::string nearest_name(FrontRun& run, std::string_view written);
