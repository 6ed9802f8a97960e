// platform/descriptor_io_windows.cpp: the C library's _read, _write, _lseeki64 and _close.
// They take an unsigned int count, so larger requests are made in pieces of at most INT_MAX.
#include "platform/descriptor_io.hpp"

#include <io.h>

#include <climits>
#include <cstdio>

namespace {

unsigned int piece(std::size_t count) {
  return count > INT_MAX ? INT_MAX : static_cast<unsigned int>(count);
}

}  // namespace

std::ptrdiff_t read_some(int descriptor, void* into, std::size_t count) {
  return _read(descriptor, into, piece(count));
}

std::ptrdiff_t write_some(int descriptor, const void* from, std::size_t count) {
  return _write(descriptor, from, piece(count));
}

bool rewind_descriptor(int descriptor) { return _lseeki64(descriptor, 0, SEEK_SET) == 0; }

void close_descriptor(int descriptor) { _close(descriptor); }
