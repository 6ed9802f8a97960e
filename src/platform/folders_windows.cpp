// platform/folders_windows.cpp: GetFileAttributesW and FindFirstFileW with UTF-16 names, so
// that every name a folder holds is seen; '\\' separates folders as '/' does, and a path may
// begin with a drive letter.
#include "platform/folders.hpp"

#include <windows.h>

#include "platform/wide_names_windows.hpp"

bool path_exists(const std::string& path) {
  return GetFileAttributesW(widened(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  const std::string pattern = folder.empty()                                        ? "*"
                              : is_separator(folder.back()) || folder.back() == ':' ? folder + "*"
                                                                                    : folder + "/*";
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = FindFirstFileW(widened(pattern).c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do names.push_back(narrowed(entry.cFileName));
  while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return names;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::size_t root_length(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) return path.size() >= 3 && is_separator(path[2]) ? 3 : 2;
  return !path.empty() && is_separator(path[0]) ? 1 : 0;
}
