// platform/replaceable_files_windows.cpp: the temporary is created with FILE_SHARE_DELETE, so
// that it can be removed (by the Ctrl-C handler) or renamed while the run still writes it, and
// is put in place with MoveFileExW and MOVEFILE_REPLACE_EXISTING, one rename on NTFS.
// Windows has no umask: a new file gets the permissions its folder passes on.
#include "platform/replaceable_files.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/wide_names_windows.hpp"

namespace {

constexpr int NAME_TRIES = 100;  // names tried before giving up, as mkstemp does
constexpr char NAME_CHARACTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";  // any case-blind

// Replaces the six characters before the end of name by a name not likely to be in use.
void fill_unique(char* name, unsigned count) {
  static unsigned calls = 0;
  ++calls;
  // Mixes the process, the time and the call: 36 to the sixth power names.
  uint64_t seed = (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^
                  (static_cast<uint64_t>(calls) * 0x9E3779B97F4A7C15u) ^ count;
  char* letters = name + std::strlen(name) - 6;
  for (int i = 0; i < 6; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    letters[i] = NAME_CHARACTERS[(seed >> 33) % (sizeof NAME_CHARACTERS - 1)];
  }
}

}  // namespace

int create_temporary(char* name) {
  if (std::strlen(name) < 6) {
    errno = EINVAL;
    return -1;
  }
  for (unsigned attempt = 0; attempt < NAME_TRIES; ++attempt) {
    fill_unique(name, attempt);
    const HANDLE handle = CreateFileW(widened(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD cause = GetLastError();
      if (cause == ERROR_FILE_EXISTS || cause == ERROR_ALREADY_EXISTS) continue;
      set_errno_from_last_error();
      return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(handle);
      DeleteFileW(widened(name).c_str());
      errno = EMFILE;
      return -1;
    }
    return descriptor;
  }
  errno = EEXIST;
  return -1;
}

std::FILE* binary_write_stream(int descriptor) { return _fdopen(descriptor, "wb"); }

bool replace_file(const char* temporary, const char* target) {
  if (MoveFileExW(widened(temporary).c_str(), widened(target).c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  set_errno_from_last_error();
  return false;
}

void remove_file(const char* path) {
  wchar_t wide[TEMPORARY_PATH_MAX];
  if (widen_into(path, wide, TEMPORARY_PATH_MAX)) DeleteFileW(wide);
}

bool is_folder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(widened(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
