// platform/file_identity_windows.cpp: file identity on Windows, the volume serial number and
// the file index, which NTFS and the other local file systems keep for each file. A path that
// cannot be opened for its attributes has no identity.
#include "platform/file_identity.hpp"

#include <io.h>
#include <windows.h>

#include "platform/wide_names_windows.hpp"

namespace {

std::optional<FileIdentity> identity(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& path) {
  // No access asked and every sharing allowed: this opens files other programs hold open.
  // Backup semantics let it open a folder too.
  const HANDLE handle =
      CreateFileW(widened(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> found = identity(handle);
  CloseHandle(handle);
  return found;
}

std::optional<FileIdentity> identity_of_open(int descriptor) {
  if (descriptor < 0) return std::nullopt;
  const intptr_t handle = _get_osfhandle(descriptor);
  if (handle == -1) return std::nullopt;
  return identity(reinterpret_cast<HANDLE>(handle));
}
