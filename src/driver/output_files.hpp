// driver/output_files.hpp: opening the outputs between the passes, writing the patched image.
// The image file is only kept when the run succeeds.
#pragma once

#include <string>

// Opens every output whose flag is on and the image file, whose path it completes in
// Patch_name and keeps in Image_path. Ends the run through fatal() when one cannot be made.
void open_output_files();

// Ends the run through fatal() when path names the ROM, a patch file or the open work file
// (the same file, whatever the spelling): opening an output must never empty one of them.
void refuse_input_as_output(const std::string& path);

// Writes ROM_Size bytes of mem to the image file and closes it.
void write_image();

// Closes and removes the image file if it is open: a failed run leaves no image behind.
void discard_image();

// Closes every output stream that is still open.
void close_output_files();
