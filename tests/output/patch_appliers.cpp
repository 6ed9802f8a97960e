// output/patch_appliers.cpp: the IPS and BPS appliers of the tests. Written straight from the
// format descriptions, not from the writers, so that a writer's misreading shows up.
#include "output/patch_appliers.hpp"

#include "crc32.hpp"

namespace {

// Every read of the patch goes through this bound check, so any field cut off by the patch's end
// throws BadPatch instead of reading past it.
uint8_t byte_at(const std::string& patch, std::size_t at) {
  if (at >= patch.size()) throw BadPatch("patch ends early");
  return static_cast<uint8_t>(patch[at]);
}

// Reads bytes most significant first and moves at past them: 00 00 08 gives 8.
uint32_t read_big_endian(const std::string& patch, std::size_t& at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | byte_at(patch, at++);
  return value;
}

// Reads four bytes at a fixed position, least significant first, without moving a cursor; byte
// at+3 is the most significant.
uint32_t read_crc(const std::string& patch, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | byte_at(patch, at + static_cast<std::size_t>(i));
  return value;
}

}  // namespace

std::vector<uint8_t> apply_ips(const std::vector<uint8_t>& rom, const std::string& patch) {
  if (patch.compare(0, 5, "PATCH") != 0) throw BadPatch("no PATCH magic");
  std::vector<uint8_t> out = rom;
  std::size_t at = 5;
  for (;;) {
    // "EOF" ends the patch only as its last three bytes; anywhere else those bytes are read as a
    // record offset, which the next check rejects.
    if (patch.compare(at, 3, "EOF") == 0 && at + 3 == patch.size()) return out;
    const uint32_t offset = read_big_endian(patch, at, 3);
    if (offset == 0x454F46) throw BadPatch("EOF before the end of the patch");
    std::size_t size = read_big_endian(patch, at, 2);
    bool run = false;
    // A size of zero marks a run record: a two-byte count and then one value byte repeated count
    // times.
    if (size == 0) {
      size = read_big_endian(patch, at, 2);
      run = true;
      if (size == 0) throw BadPatch("empty run record");
    }
    // A record reaching past the current end grows the output, filling any gap with zeros.
    if (out.size() < offset + size) out.resize(offset + size, 0x00);
    for (std::size_t i = 0; i < size; ++i) out[offset + i] = byte_at(patch, run ? at : at + i);
    at += run ? 1 : size;
  }
}

// Seven bits per byte, lowest first, with the high bit ending the number; adding shift after each
// continuing byte gives every value one encoding: 00 80 gives 0, then 128, then 128.
uint64_t read_bps_number(const std::string& patch, std::size_t& at) {
  uint64_t value = 0;
  uint64_t shift = 1;
  for (;;) {
    const uint8_t x = byte_at(patch, at++);
    value += (x & 0x7Fu) * shift;
    if (x & 0x80u) return value;
    shift <<= 7;
    value += shift;
  }
}

std::vector<uint8_t> apply_bps(const std::vector<uint8_t>& rom, const std::string& patch) {
  // 19 bytes is the least a patch can be: the magic, three one-byte numbers and the three CRCs at
  // its end.
  if (patch.size() < 4 + 3 + 12 || patch.compare(0, 4, "BPS1") != 0)
    throw BadPatch("no BPS1 magic");
  const std::size_t actions_end = patch.size() - 12;
  std::size_t at = 4;
  const uint64_t source_size = read_bps_number(patch, at);
  const uint64_t target_size = read_bps_number(patch, at);
  // The metadata length is read and that many bytes are skipped unread.
  at += read_bps_number(patch, at);  // metadata
  if (source_size != rom.size()) throw BadPatch("source size is not the ROM's");
  if (read_crc(patch, actions_end) != crc32(rom.data(), rom.size()))
    throw BadPatch("source CRC is not the ROM's");
  if (read_crc(patch, patch.size() - 4) !=
      crc32(reinterpret_cast<const uint8_t*>(patch.data()), patch.size() - 4))
    throw BadPatch("patch CRC mismatch");

  std::vector<uint8_t> out;
  uint64_t source_cursor = 0;
  uint64_t target_cursor = 0;
  while (at < actions_end) {
    const uint64_t word = read_bps_number(patch, at);
    // The low two bits pick the action and the rest hold the length minus one, so no action has
    // length zero.
    const uint64_t length = (word >> 2) + 1;
    if (out.size() + length > target_size) throw BadPatch("action writes past the target");
    const auto move = [&](uint64_t& cursor) {
      const uint64_t d = read_bps_number(patch, at);
      // The lowest bit of the offset is its sign and the rest its size: 5 moves the cursor back by
      // 2.
      cursor = (d & 1) ? cursor - (d >> 1) : cursor + (d >> 1);
    };
    switch (word & 3) {
      case 0:  // SourceRead
        if (out.size() + length > rom.size()) throw BadPatch("SourceRead past the source");
        // SourceRead takes the ROM's bytes at the same position as the output's current end.
        out.insert(out.end(), rom.begin() + static_cast<std::ptrdiff_t>(out.size()),
                   rom.begin() + static_cast<std::ptrdiff_t>(out.size() + length));
        break;
      case 1:  // TargetRead
        if (at + length > actions_end) throw BadPatch("TargetRead past the actions");
        out.insert(out.end(), patch.begin() + static_cast<std::ptrdiff_t>(at),
                   patch.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        break;
      case 2:  // SourceCopy
        move(source_cursor);
        if (source_cursor + length > rom.size()) throw BadPatch("SourceCopy out of the source");
        for (uint64_t i = 0; i < length; ++i) out.push_back(rom[source_cursor++]);
        break;
      // Copying one byte at a time lets an overlapping copy repeat a pattern that it is still
      // writing.
      default:  // TargetCopy: may read bytes it has just written
        move(target_cursor);
        for (uint64_t i = 0; i < length; ++i) {
          if (target_cursor >= out.size()) throw BadPatch("TargetCopy of bytes not yet written");
          out.push_back(out[target_cursor++]);
        }
        break;
    }
  }
  // The last action must end exactly where the CRCs begin.
  if (at != actions_end) throw BadPatch("actions overrun the CRCs");
  if (out.size() != target_size) throw BadPatch("target size mismatch");
  if (read_crc(patch, actions_end + 4) != crc32(out.data(), out.size()))
    throw BadPatch("target CRC mismatch");
  return out;
}
