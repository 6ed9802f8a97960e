// platform/folders_posix.cpp: stat(2) and POSIX dirent; '/' is the only separator and the only
// root.
#include "platform/folders.hpp"

#include <dirent.h>
#include <sys/stat.h>

// stat follows links, so a link whose target is gone counts as absent.
bool path_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder is the current one, opened as "."; a folder that cannot be opened leaves names
  // empty.
  if (DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
  }
  return names;
}

bool is_separator(char c) { return c == '/'; }

// Example: "/usr" gives 1, "usr/x" and "" give 0.
std::size_t root_length(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : 0; }
