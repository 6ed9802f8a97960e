// output/output_paths.hpp: no output may be one of the inputs, since opening it would empty it.
// Used between the passes for every output, and by the listing when it is opened late.
#pragma once

#include <string>

#include "output/output_state.hpp"

// Ends the run through fatal() when path names the ROM, a patch file, a file pass 1 included
// or the open work file (the same file, whatever the spelling).
void refuse_input_as_output(OutputRun& run, const std::string& path);
