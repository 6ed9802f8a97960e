// platform/file_identity.hpp: which file a path names, whatever its spelling: the same file
// reached through a link, a "./" or another directory has the same identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A device (a volume on Windows) and the file's number on it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;  // the file's number on its device
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path names (links followed), or nothing when it cannot be found.
std::optional<FileIdentity> identity_of(const std::string& path);
// The identity of the file open as descriptor, or nothing when it cannot be examined.
std::optional<FileIdentity> identity_of_open(int descriptor);
