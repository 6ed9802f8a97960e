// output/ips_patch.cpp: the .ips writer. A record is a 3-byte offset and a 2-byte size, then
// the data; a size of 0 means a run record instead: a 2-byte count and the repeated byte.
#include "output/ips_patch.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr char IPS_MAGIC[] = "PATCH";
constexpr char IPS_END[] = "EOF";
constexpr std::size_t IPS_MAX_RECORD = 0xFFFF;              // a record's 2-byte size or run count
constexpr std::size_t IPS_HEADER_SIZE = 3 + 2;              // offset, size
constexpr std::size_t IPS_RUN_RECORD_SIZE = 3 + 2 + 2 + 1;  // offset, size 0, count, value
// A run record pays for itself when it beats the data bytes it replaces even where it splits
// a data record in two, which costs the header of the second half.
constexpr std::size_t IPS_MIN_RUN = IPS_RUN_RECORD_SIZE + IPS_HEADER_SIZE + 1;
static_assert(IPS_MIN_RUN == 14);
// An applier reads the three bytes of an offset equal to "EOF" as the end of the patch. An
// image of at most 64 KB never comes near it; the guard in ips_patch() keeps it that way.
constexpr std::size_t IPS_EOF_OFFSET = 0x454F46;

void put_big_endian(std::string& out, std::size_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFFu);
}

// Data records for image[begin, end), each at most IPS_MAX_RECORD bytes.
void put_data(std::string& out, std::span<const uint8_t> image, std::size_t begin,
              std::size_t end) {
  while (begin < end) {
    const std::size_t size = std::min(end - begin, IPS_MAX_RECORD);
    put_big_endian(out, begin, 3);
    put_big_endian(out, size, 2);
    out.append(reinterpret_cast<const char*>(image.data() + begin), size);
    begin += size;
  }
}

// Run records for count copies of value from offset on.
void put_run(std::string& out, std::size_t offset, std::size_t count, uint8_t value) {
  while (count > 0) {
    const std::size_t size = std::min(count, IPS_MAX_RECORD);
    put_big_endian(out, offset, 3);
    put_big_endian(out, 0, 2);
    put_big_endian(out, size, 2);
    out += static_cast<char>(value);
    offset += size;
    count -= size;
  }
}

// Records for image[begin, end), every byte of which the patch must write: long runs of one
// value as run records, the rest as data records.
void put_records(std::string& out, std::span<const uint8_t> image, std::size_t begin,
                 std::size_t end) {
  std::size_t data_start = begin;
  for (std::size_t at = begin; at < end;) {
    std::size_t run_end = at + 1;
    while (run_end < end && image[run_end] == image[at]) ++run_end;
    if (run_end - at >= IPS_MIN_RUN) {
      put_data(out, image, data_start, at);
      put_run(out, at, run_end - at, image[at]);
      data_start = run_end;
    }
    at = run_end;
  }
  put_data(out, image, data_start, end);
}

}  // namespace

std::string ips_patch(std::span<const uint8_t> rom, std::span<const uint8_t> image) {
  if (image.size() < rom.size()) throw std::invalid_argument("an IPS patch cannot shorten a file");
  if (image.size() > IPS_EOF_OFFSET) throw std::length_error("image too long for an IPS patch");
  // A byte must be written when it differs from the ROM's or lies past the ROM's end: an
  // applier fills the space before a record past the end with zero bytes, not with $FF.
  const auto must_write = [&](std::size_t at) { return at >= rom.size() || rom[at] != image[at]; };
  std::string out = IPS_MAGIC;
  for (std::size_t at = 0; at < image.size();) {
    if (!must_write(at)) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < image.size() && must_write(end)) ++end;
    put_records(out, image, at, end);
    at = end;
  }
  return out + IPS_END;
}
