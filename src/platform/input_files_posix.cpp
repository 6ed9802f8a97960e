// platform/input_files_posix.cpp: open(2) with O_CLOEXEC, and fstat(2) for the kind. Linux
// opens a folder for reading; the kind check refuses it.
#include "platform/input_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>

int open_input(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

bool input_kind(int descriptor, InputKind& kind) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return false;
  kind = S_ISREG(info.st_mode)   ? InputKind::regular
         : S_ISDIR(info.st_mode) ? InputKind::folder
                                 : InputKind::other;
  return true;
}
