// file_search.hpp: how a file named inside a patch source is found, and the record of every
// such file read, which no output may overwrite. Used by include and incbin alike.
#pragma once

#include <string>
#include <vector>

// The files pass 1 read through include and incbin: inputs no output may name. Only
// file_search.cpp changes it.
inline std::vector<std::string> Included_paths;

// named as seen from the directory of the source being read: an absolute path as it is, a
// relative one joined to that directory.
std::string beside_current_source(const std::string& named);
// Notes path as an input of the run (in pass 1; pass 2 reads the same files).
void note_included_input(const std::string& path);
// Forgets every noted input (a new run).
void forget_included_inputs();
