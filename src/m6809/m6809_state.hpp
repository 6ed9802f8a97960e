// m6809/m6809_state.hpp: what the instruction encoders keep for one run: the page the DP
// register is assumed to hold and whether as09's optimiser is on.
#pragma once

#include <cstdint>

#include "symbols/symbols_state.hpp"

// The run as the encoders see it.
struct M6809Run : SymbolsRun {
  int32_t direct_page = 0;   // setdp's page: an address on it takes the direct form
  bool optimiser_on = true;  // a bare opt (or the start of the pass) rather than noopt
};
