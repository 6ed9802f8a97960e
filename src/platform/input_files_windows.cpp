// platform/input_files_windows.cpp: _wopen in binary mode, so that neither CR LF nor byte $1A
// is treated apart, and _fstat64 for the kind. Windows refuses to open a folder with "access
// denied"; that failure is reported as the folder it is, as on Linux.
#include "platform/input_files.hpp"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/wide_names_windows.hpp"

int open_input(const std::string& path) {
  const std::wstring wide = widened(path);
  const int descriptor = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      errno = EISDIR;
  }
  return descriptor;
}

bool input_kind(int descriptor, InputKind& kind) {
  struct _stat64 info {};
  if (_fstat64(descriptor, &info) != 0) return false;
  kind = (info.st_mode & _S_IFMT) == _S_IFREG   ? InputKind::regular
         : (info.st_mode & _S_IFMT) == _S_IFDIR ? InputKind::folder
                                                : InputKind::other;
  return true;
}
