// platform/file_identity_posix.cpp: file identity on POSIX systems, the device and inode
// numbers. A path that cannot be examined has no identity.
#include "platform/file_identity.hpp"

#include <sys/stat.h>

namespace {

FileIdentity identity(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identity(info);
}

std::optional<FileIdentity> identity_of_open(int descriptor) {
  struct stat info {};
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0) return std::nullopt;
  return identity(info);
}
