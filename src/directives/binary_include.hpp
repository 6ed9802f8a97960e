// directives/binary_include.hpp: incbin, which lays a file's bytes (graphics, a tune, a table
// cut from another ROM) at the location counter, found as an include is.
#pragma once

#include "directives/directives_state.hpp"

// incbin "file"[,offset[,length]]: the file's bytes from offset (0) on, length of them (all
// that follow); a range outside the file is an error.
void do_incbin(DirectivesRun& run, const char*& at);
