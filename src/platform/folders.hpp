// platform/folders.hpp: what the search for a named file needs from the system: whether a path
// exists, the names in a folder, and how paths are spelt (separators, roots, drive letters).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Whether path names something: a file or a folder.
bool path_exists(const std::string& path);
// The names of the entries in folder ("" for the current one), "." and ".." included; empty
// when it cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);
// Whether c separates folders in a path: '/' everywhere, '\\' too on Windows.
bool is_separator(char c);
// The length of the root that makes path absolute ('/' is written for the separator):
// 1 for "/..." everywhere; on Windows also 2 for a drive "C:" and 3 for "C:/". 0 when path is
// relative.
std::size_t root_length(std::string_view path);
// The folder part of path, up to and with its last separator (or a drive "C:"), as written;
// "" for a name in the current folder.
std::string folder_part(const std::string& path);
