// fuzz_round_trip.hpp: after a run that wrote its image, the code it stored disassembled and
// assembled again over the image, which must give back the very same bytes.
#pragma once

#include "fuzz_input.hpp"

// Checks the round trip of a run that ended with status 0 (aborting on a mismatch, so that
// libFuzzer keeps the input); does nothing when the image is not a cartridge any more.
void check_disassembly_round_trip(const RunImage& kept);
