// platform/standard_streams_posix.cpp: POSIX streams are binary already; standard error is
// written with write(2), which a signal handler may call.
#include "platform/standard_streams.hpp"

#include <unistd.h>

#include <cerrno>

void use_binary_standard_streams() {}

void write_standard_error(const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t done = ::write(STDERR_FILENO, text, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    length -= static_cast<std::size_t>(done);
  }
}
