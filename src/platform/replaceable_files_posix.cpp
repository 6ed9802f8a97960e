// platform/replaceable_files_posix.cpp: mkstemp(3) makes the file with mode 0600; it gets the
// mode a new file gets under the umask, as the target would have had. rename(2) replaces
// atomically and unlink(2) is async-signal-safe.
#include "platform/replaceable_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

static_assert(TEMPORARY_PATH_MAX == PATH_MAX, "the same limit as the system's");

namespace {

// The mode a file created with 0666 gets under the current umask.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int create_temporary(char* name) {
  const int descriptor = ::mkstemp(name);
  if (descriptor < 0) return -1;
  if (::fchmod(descriptor, new_file_mode()) != 0) {
    const int cause = errno;
    ::close(descriptor);
    ::unlink(name);
    errno = cause;
    return -1;
  }
  return descriptor;
}

std::FILE* binary_write_stream(int descriptor) { return ::fdopen(descriptor, "wb"); }

bool replace_file(const char* temporary, const char* target) {
  return std::rename(temporary, target) == 0;
}

void remove_file(const char* path) { ::unlink(path); }

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
