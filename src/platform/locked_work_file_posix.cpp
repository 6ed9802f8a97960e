// platform/locked_work_file_posix.cpp: O_NOFOLLOW refuses a symbolic link; flock(2) is the lock.
// The file is opened a second time after the first open made it, and the lock checked to be
// on the file the name still names, so that a run never locks a file that was just replaced.
#include "platform/locked_work_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool same_file(int descriptor, const char* name) {
  struct stat opened {
  }, named{};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(name, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

WorkFileOpening open_locked_work_file(const char* name, int& descriptor) {
  const int created = ::open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (created < 0) return WorkFileOpening::cannot_create;
  const int reopened = ::open(name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  ::close(created);
  if (reopened < 0) return WorkFileOpening::gone;
  if (::flock(reopened, LOCK_EX | LOCK_NB) != 0 || !same_file(reopened, name)) {
    ::close(reopened);
    return WorkFileOpening::in_use;
  }
  // A second hard link would make the truncation below empty some other file.
  struct stat opened {};
  bool refused = ::fstat(reopened, &opened) != 0;
  if (!refused && opened.st_nlink > 1) {
    errno = EMLINK;
    refused = true;
  }
  if (refused || ::ftruncate(reopened, 0) != 0) {
    const int cause = errno;
    ::close(reopened);
    errno = cause;
    return WorkFileOpening::cannot_create;
  }
  descriptor = reopened;
  return WorkFileOpening::opened;
}
