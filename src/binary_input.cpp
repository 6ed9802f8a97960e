// binary_input.cpp: a whole binary file read by descriptor in large pieces, whatever it is
// (a regular file, a pipe, a device), up to a limit.
#include "binary_input.hpp"

#include <algorithm>
#include <cerrno>

#include "platform/descriptor_io.hpp"
#include "platform/input_files.hpp"

namespace {

constexpr std::size_t PIECE_SIZE = std::size_t{64} << 10;  // the most one read asks for

}  // namespace

bool read_binary_input(const std::string& path, std::size_t most, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int descriptor = open_input(path);
  if (descriptor < 0) return false;
  InputKind kind = InputKind::other;
  int cause = 0;
  if (!input_kind(descriptor, kind))
    cause = errno;
  else if (kind == InputKind::folder)
    cause = EISDIR;
  while (cause == 0 && bytes.size() < most) {
    const std::size_t had = bytes.size();
    bytes.resize(had + std::min(PIECE_SIZE, most - had));
    const std::ptrdiff_t got = read_some(descriptor, bytes.data() + had, bytes.size() - had);
    bytes.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got < 0) cause = errno;
    if (got <= 0) break;
  }
  close_descriptor(descriptor);
  if (cause == 0) return true;
  bytes.clear();
  errno = cause;
  return false;
}
