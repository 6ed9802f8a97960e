// symbols/forward_refs.cpp: the work file of forward references, 8-byte records
// (file number, line number) in the machine's byte order, written and read by one run.
// The file is never followed through a link and is locked against other runs.
#include "symbols/forward_refs.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/diagnostics.hpp"
#include "state.hpp"

namespace {

constexpr int FIELD_SIZE = 4;  // each record field is one 32-bit integer

// Reads one field while rewinding; 0 bytes (end of file) leaves the field unchanged.
void reread_field(int32_t& field) {
  int32_t value = 0;
  const ssize_t count = ::read(Forward, &value, FIELD_SIZE);
  if (count < 0) fatal("Error re-reading forward refs file - %s", std::strerror(errno));
  if (count > 0 && count < FIELD_SIZE)
    fatal("Failed to read all data from forward refs file.  Got %d of %d bytes",
          static_cast<int>(count), FIELD_SIZE);
  if (count == FIELD_SIZE) field = value;
}

void write_field(int32_t value, const char* failure) {
  const ssize_t count = ::write(Forward, &value, FIELD_SIZE);
  if (count < 0) fatal(failure, std::strerror(errno));
  if (count < FIELD_SIZE)
    fatal("Failed to write all data to forward refs file - wrote %d of %d bytes",
          static_cast<int>(count), FIELD_SIZE);
}

bool same_file(int descriptor, const char* name) {
  struct stat opened {}, named {};
  return ::fstat(descriptor, &opened) == 0 && ::lstat(name, &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

void fwdinit() {
  // Create without truncating: another run may be using the file, and only the lock says so.
  const int created = ::open(Fwd_name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (created < 0) fatal("Can't create temp file \"%s\"", Fwd_name);
  const int reopened = ::open(Fwd_name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  ::close(created);
  if (reopened < 0) fatal("Forward ref file \"%s\" has gone.", Fwd_name);
  if (::flock(reopened, LOCK_EX | LOCK_NB) != 0 || !same_file(reopened, Fwd_name)) {
    ::close(reopened);
    fatal("Work file \"%s\" is in use by another run in this directory", Fwd_name);
  }
  // A second hard link would make the truncation below empty some other file.
  struct stat opened {};
  if (::fstat(reopened, &opened) != 0 || opened.st_nlink > 1 || ::ftruncate(reopened, 0) != 0) {
    ::close(reopened);
    fatal("Can't create temp file \"%s\"", Fwd_name);
  }
  Forward = reopened;
  Fwd_created = true;
}

void fwdmark() {
  write_field(Cfn, "Error writing forward refs file - %s");
  write_field(Line_num, "Error writing to forward refs file - %s");
}

void fwdreinit() {
  F_ref = 0;
  Ffn = 0;
  ::lseek(Forward, 0, SEEK_SET);
  reread_field(Ffn);
  reread_field(F_ref);
  trace("First fwd ref: %d,%d\n", Ffn, F_ref);
}

void fwdnext() {
  int32_t file = 0, line = 0;
  const ssize_t file_count = ::read(Forward, &file, FIELD_SIZE);
  trace("Ffn stat=%d ", static_cast<int>(file_count));
  const ssize_t line_count = ::read(Forward, &line, FIELD_SIZE);
  trace("F_ref stat=%d  ", static_cast<int>(line_count));
  if (file_count == FIELD_SIZE && line_count == FIELD_SIZE) {
    Ffn = file;
    F_ref = line;
  } else {
    // End of the records, a failed read, or a record cut short: nothing more is pending.
    Ffn = 0;
    F_ref = 0;
  }
  trace("Next Fwd ref: %d,%d\n", Ffn, F_ref);
}

void fwdterminate() {
  if (Forward >= 0) ::close(Forward);
  Forward = -1;
}

void terminate() {
  if (terminated > 0) return;
  terminated = 1;
  // Remove while the lock is still held, so no other run can take over the name first.
  if (!DEBUG && Fwd_created) std::remove(Fwd_name);
  fwdterminate();
  if (DEBUG) trace("Cleaned up.\n");
}
