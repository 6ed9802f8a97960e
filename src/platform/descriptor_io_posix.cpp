// platform/descriptor_io_posix.cpp: read(2), write(2), lseek(2) and close(2), retried when a
// signal interrupts them.
#include "platform/descriptor_io.hpp"

#include <unistd.h>

#include <cerrno>

// Retries only when read fails with EINTR; a count, 0 at the end of the file, or any other failure
// returns at once, with errno as read left it.
std::ptrdiff_t read_some(int descriptor, void* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(descriptor, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// A short count returns as it is, so the caller loops to write the remainder.
std::ptrdiff_t write_some(int descriptor, const void* from, std::size_t count) {
  for (;;) {
    const ssize_t done = ::write(descriptor, from, count);
    if (done >= 0 || errno != EINTR) return done;
  }
}

bool rewind_descriptor(int descriptor) { return ::lseek(descriptor, 0, SEEK_SET) == 0; }

void close_descriptor(int descriptor) { ::close(descriptor); }
