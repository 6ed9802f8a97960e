// driver/output_files.hpp: opening the outputs between the passes, writing the patched image.
// The products only reach their targets when the run succeeds; the reports whenever every
// output was opened. A run that stops earlier leaves every earlier file as it was.
#pragma once

#include "driver/run_object.hpp"

#include <string>

// Names the image from the naming directives (kept in files.image_path), checks every output path
// against the inputs, then opens every output whose flag is on and the image file. Ends the
// run through fatal() when one cannot be made.
void open_output_files(Run& run);

// Writes the image's bytes, up to its length, to the image file.
void write_image(Run& run);

// Whether open_output_files() opened every output in this run.
bool every_output_open(Run& run);

// Flushes and closes the listing, symbol, cross-reference and map files, checking every write,
// and puts them in place. Ends the run through fatal() on a failed write.
void close_reports(Run& run);

// Puts the reports, then the image, S-record, raw-byte and patch files in place, checking every
// write. Ends the run through fatal() on a failed write.
void finish_outputs(Run& run);

// At the end of every run: removes every temporary file not put in place (earlier files at
// their targets stay as they were) and forgets the streams.
void close_output_files(Run& run);
