// driver/output_files.hpp: opening the outputs between the passes, writing the patched image.
// The image, S-record and raw-byte files only reach their targets when the run succeeds.
#pragma once

#include <string>

// Completes the image path in Patch_name (kept in Image_path), checks every output path
// against the inputs, then opens every output whose flag is on and the image file. Ends the
// run through fatal() when one cannot be made.
void open_output_files();

// Writes ROM_Size bytes of mem to the image file.
void write_image();

// Flushes and closes the listing, symbol and cross-reference files, checking every write.
// Ends the run through fatal() on a failed write.
void close_reports();

// Closes the reports, checking every write, then puts the image, S-record and raw-byte files
// in place. Ends the run through fatal() on a failed write.
void finish_outputs();

// After a failed run: removes the temporary image, S-record and raw-byte files (earlier files
// at their targets stay as they were) and closes the reports as far as they were written.
void close_output_files();
