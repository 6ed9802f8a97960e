// driver/change_outputs.hpp: the outputs that describe the change from the ROM to the image:
// the .ips and .bps patch files and the change map, written after pass 2.
#pragma once

#include "driver/run_object.hpp"

// Prints the change map's warnings (with -m) and the warnings about instructions a patch cut
// (always) in the usual warning format (errors under --strict).
void report_map_warnings(Run& run);

// Writes the change map to the map file; image_written tells whether the image is being put in
// place.
void write_change_map(Run& run, bool image_written);

// After a fatal error: a change map opened but not yet written says that no image was written.
void write_change_map_if_empty(Run& run);

// Writes the .ips and .bps patch files that are asked for to their temporary files.
void write_patch_files(Run& run);
