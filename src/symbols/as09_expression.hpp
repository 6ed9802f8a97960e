// symbols/as09_expression.hpp: expressions in the as09 syntax: C operators with their
// precedence, hi and lo, and as09's numbers, location counters and character constants.
#pragma once

#include <cstdint>

#include "symbols/symbols_state.hpp"

// Reads the expression at p, steps over it and returns its value (32-bit, wrapping). Counts
// in forward_terms the names that are forward references; with unknown_is_zero such a name
// counts 0 in both passes and a name never defined is no error. What cannot be read is left
// at p for the caller, an empty term counting 0.
uint32_t read_as09_expression(SymbolsRun& run, const char*& p, int& forward_terms,
                              bool unknown_is_zero);
