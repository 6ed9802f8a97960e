// file_identity.hpp: which file a path names, whatever its spelling: the same file reached
// through a link, a "./" or another directory has the same identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;  // the file's number on its device
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path names (links followed), or nothing when it cannot be found.
std::optional<FileIdentity> identity_of(const std::string& path);
