// file_search.hpp: how a file named inside a patch source is found, and the record of every
// such file read, which no output may overwrite. Used by include and incbin alike.
#pragma once

#include <string>
#include <vector>

#include "run_state.hpp"

// Where a named file was found, or why it was not (path empty then).
struct FoundFile {
  std::string path;
  std::string error;
};

// Finds the file a source names ('\\' and '/' both separate folders). A relative name is looked
// for beside the source being read, then in each -I folder, then in the current
// directory; an absolute one as it is. In each place the exact name is tried first, then a
// name whose every folder and file name matches exactly one entry up to letter case (sources
// written where case is ignored). kind ("include", "incbin") names the file in the messages.
FoundFile find_named_file(const RunState& run, const std::string& named, const char* kind);
// Notes path as an input of the run (in pass 1; pass 2 reads the same files).
void note_included_input(RunState& run, const std::string& path);
