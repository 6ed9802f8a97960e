// driver/disassembly_output.hpp: --disassemble: the asked range of the image written as source
// on standard output, after a run that succeeded (or at once, for a ROM without patch files).
#pragma once

#include "driver/run_object.hpp"

#include <cstdint>
#include <span>

// Ends the run with a fatal error when the asked range does not lie inside image.
void check_disassembly_range(Run& run, std::span<const uint8_t> image);
// Writes the source of the asked range of image to standard output, in the run's syntax.
void write_disassembly(Run& run, std::span<const uint8_t> image);
