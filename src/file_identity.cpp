// file_identity.cpp: file identity on POSIX systems, the device and inode numbers.
// A path that cannot be examined has no identity.
#include "file_identity.hpp"

#include <sys/stat.h>

std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}
