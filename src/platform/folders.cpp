// platform/folders.cpp: path spelling that is the same on every system once the system has
// said what separates folders and what makes a root.
#include "platform/folders.hpp"

std::string folder_part(const std::string& path) {
  for (std::size_t at = path.size(); at > 0; --at)
    if (is_separator(path[at - 1])) return path.substr(0, at);
  return path.substr(0, root_length(path));
}
