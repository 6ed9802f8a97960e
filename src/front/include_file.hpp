// front/include_file.hpp: include "path" reads another source in place of its line, on top
// of the source being read. The line is listed first, then the file's own lines.
#pragma once

#include <cstdint>

constexpr int32_t INCLUDE_DEPTH_MAX = 16;    // included files open at once
constexpr int32_t INCLUDE_FILES_MAX = 4096;  // include lines read in one pass

// The include directive: defines the label at Pc and notes the quoted path at at in
// Include_pending for read_pending_include.
void do_include(const char*& at);
// Reads the file that the line just handled included, if any: number N_files + n for the n-th
// include of the pass, its name and line numbers in every report, then gives the position back.
void read_pending_include();
