// front/include_file.hpp: include "path" reads another source in place of its line, on top
// of the source being read. The line is listed first, then the file's own lines.
#pragma once

#include <cstdint>

#include <string>

#include "front/front_state.hpp"

constexpr int32_t INCLUDE_DEPTH_MAX = 16;    // included files open at once
constexpr int32_t INCLUDE_FILES_MAX = 4096;  // include lines read in one pass

// No include pending or open, none read yet (a new pass).
void start_pass_includes(FrontRun& run);
// A source is being read from path: a patch file, or an included file, until end_reading().
// An include of a file still being read is refused, since it would include itself.
void begin_reading(FrontRun& run, const std::string& path);
void end_reading(FrontRun& run);

// The include directive: defines the label at the location counter and notes the path at at,
// quoted or up to the first blank, for read_pending_include.
void do_include(FrontRun& run, const char*& at);
// Reads the file that the line just handled included, if any: number patch_file_count + n for the
// n-th include of the pass, its name and line numbers in every report, then gives the position
// back.
void read_pending_include(FrontRun& run);
