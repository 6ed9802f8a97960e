// output/bps_patch.cpp: the .bps writer. An action word is ((length - 1) << 2) | command;
// TargetCopy follows it with a signed offset, (|d| << 1) | sign, that moves the copy cursor.
#include "output/bps_patch.hpp"

#include "crc32.hpp"

namespace {

constexpr char BPS_MAGIC[] = "BPS1";
constexpr int CRC_SIZE = 4;

// Action commands, the low two bits of an action word.
enum : uint64_t {
  SOURCE_READ = 0,  // copy length bytes of the source at the current output offset
  TARGET_READ = 1,  // length bytes follow in the patch
  SOURCE_COPY = 2,  // copy from a source cursor; not used, there is no match search
  TARGET_COPY = 3,  // copy from a cursor into the output written so far
};

// A run of one value shorter than this stays in the TargetRead: the TargetCopy would cost its
// action word, an offset of up to three bytes and the word of the TargetRead that follows.
constexpr std::size_t BPS_MIN_RUN = 8;

void put_action(std::string& out, uint64_t command, std::size_t length) {
  put_bps_number(out, (static_cast<uint64_t>(length - 1) << 2) | command);
}

void put_little_endian(std::string& out, uint32_t value) {
  for (int i = 0; i < CRC_SIZE; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void put_target_read(std::string& out, std::span<const uint8_t> image, std::size_t begin,
                     std::size_t end) {
  if (begin == end) return;
  put_action(out, TARGET_READ, end - begin);
  out.append(reinterpret_cast<const char*>(image.data() + begin), end - begin);
}

// Actions that write image[begin, end) without the source. A long run of one value is its
// first byte read from the patch, then a TargetCopy of that byte over the rest of the run:
// the copy reads bytes it has just written, so it repeats the one value.
void put_target(std::string& out, std::span<const uint8_t> image, std::size_t begin,
                std::size_t end, std::size_t& target_cursor) {
  std::size_t read_start = begin;
  for (std::size_t at = begin; at < end;) {
    std::size_t run_end = at + 1;
    while (run_end < end && image[run_end] == image[at]) ++run_end;
    if (run_end - at >= BPS_MIN_RUN) {
      put_target_read(out, image, read_start, at + 1);
      put_action(out, TARGET_COPY, run_end - at - 1);
      const bool backwards = at < target_cursor;
      const uint64_t distance = backwards ? target_cursor - at : at - target_cursor;
      put_bps_number(out, (distance << 1) | (backwards ? 1u : 0u));
      target_cursor = run_end - 1;
      read_start = run_end;
    }
    at = run_end;
  }
  put_target_read(out, image, read_start, end);
}

}  // namespace

void put_bps_number(std::string& out, uint64_t n) {
  for (;;) {
    const uint64_t low = n & 0x7Fu;
    n >>= 7;
    if (n == 0) {
      out += static_cast<char>(0x80u | low);
      return;
    }
    out += static_cast<char>(low);
    --n;
  }
}

std::string bps_patch(std::span<const uint8_t> rom, std::span<const uint8_t> image) {
  std::string out = BPS_MAGIC;
  put_bps_number(out, rom.size());
  put_bps_number(out, image.size());
  put_bps_number(out, 0);  // no metadata
  const auto from_source = [&](std::size_t at) { return at < rom.size() && rom[at] == image[at]; };
  std::size_t target_cursor = 0;
  for (std::size_t at = 0; at < image.size();) {
    std::size_t end = at + 1;
    const bool source = from_source(at);
    while (end < image.size() && from_source(end) == source) ++end;
    if (source)
      put_action(out, SOURCE_READ, end - at);
    else
      put_target(out, image, at, end, target_cursor);
    at = end;
  }
  put_little_endian(out, crc32(rom.data(), rom.size()));
  put_little_endian(out, crc32(image.data(), image.size()));
  put_little_endian(out, crc32(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
  return out;
}
