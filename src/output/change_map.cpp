// output/change_map.cpp: tracking the stores of pass 2, and the text of the change map.
// Every address is written $XXXX in upper case; a range $XXXX-$XXXX includes both ends.
//
// The map of a 256-byte ROM after a patch stored 4 bytes at $0006, 48 erased bytes at $0022,
// one byte at $0190 (growing the image), a word over $0008 and a zero over the "g" of the
// mark. Every section is there even when empty, as "  (none)"; a run that failed says
// "Image  not written: ..." in place of the image's line.
//
//   Change map
//   ROM      256 bytes  CRC-32 $08005713  game.vec
//   Image    401 bytes  CRC-32 $BA049807  game-fix.vec
//
//   Warnings
//     The image no longer begins with the cartridge mark "g GCE"
//
//   Stored in pass 2, in address order
//     Range        Length   Changed  Statement (of the first byte)
//     $0000-$0000       1         1  fix.asm:10
//                  before  67
//                  now     00
//     $0006-$0009       4         4  fix.asm:2
//                  before  06 07 08 09
//                  now     86 01 12 34
//     $0022-$0051      48        48  fix.asm:4
//                  before  22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 ...
//                  now     FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ...
//     $0100-$018F     144    erased  gap left by growth, nothing stored
//     $0190-$0190       1  appended  fix.asm:6
//                  now     39
//
//   Overlaps (the later store is in the image)
//     Range        Length  Stored by
//     $0008-$0009       2  fix.asm:2, then fix.asm:8
//
//   Free space in $0000-$7FFF
//     Range        Length
//     $0022-$0051      48  erased ($FF)
//     $00FF-$018F     145  erased ($FF)
//     $0191-$7FFF   32367  after the image's end
//
//   Cartridge space $0000-$7FFF, one character per 256 bytes
//     $0000 |#+                                                              |
//     $4000 |                                                                |
//     # overlapped  + appended  * changed  - erased  . original  blank: after the image's end
//
// Ranges are maximal runs of stored addresses, split at the ROM's end; each names the
// statement whose byte is now at its first address. Overlaps name the first and the last
// statement that stored an address (a third one in between is not kept).
// "Changed" counts the bytes that now differ from the ROM's: a statement may store the bytes
// the ROM already had. Byte lists show the first 16 bytes of a range and then "...", so that
// a long fill does not bury the rest of the map; the range's length tells how many there are.
#include "output/change_map.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "crc32.hpp"
#include "diagnostics.hpp"
#include "output/placement_map.hpp"

namespace {

constexpr uint32_t CARTRIDGE_END = 0x8000;  // $0000-$7FFF is the cartridge; above, RAM, I/O, BIOS
constexpr uint32_t PICTURE_BLOCK = 256;     // bytes per character of the picture
constexpr uint32_t PICTURE_ROW = 64;        // characters per row: two rows cover $0000-$7FFF
constexpr uint32_t MIN_FREE_RUN = 16;       // shorter runs of $FF are not worth listing
constexpr std::size_t BYTES_SHOWN = 16;     // of a range's before and now lists
constexpr std::size_t RANGES_NAMED = 4;     // in the warning about stores above $7FFF
constexpr char CARTRIDGE_MARK[] = "g GCE";
constexpr std::size_t CARTRIDGE_MARK_LENGTH = sizeof CARTRIDGE_MARK - 1;

// Picture characters, strongest first: a block shows the first that holds for any byte in it.
constexpr char PICTURE_OVERLAPPED = '#';
constexpr char PICTURE_PLACED = '@';  // a byte of a block the tool placed
constexpr char PICTURE_APPENDED = '+';
constexpr char PICTURE_CHANGED = '*';
constexpr char PICTURE_BEYOND = ' ';  // every byte after the image's end
constexpr char PICTURE_ERASED = '-';  // every byte of the image in the block is $FF
constexpr char PICTURE_ORIGINAL = '.';

// A run of consecutive addresses [begin, end) that share one key.
struct Run {
  uint32_t begin;
  uint32_t end;
  uint64_t key;
};

// The runs of addresses in [begin, end) with the same key, leaving out those with key 0.
template <class KeyOf>
std::vector<Run> runs_of(uint32_t begin, uint32_t end, KeyOf key_of) {
  std::vector<Run> runs;
  for (uint32_t at = begin; at < end; ++at) {
    const uint64_t key = key_of(at);
    if (key == 0) continue;
    if (!runs.empty() && runs.back().end == at && runs.back().key == key)
      runs.back().end = at + 1;
    else
      runs.push_back({at, at + 1, key});
  }
  return runs;
}

std::string range_text(const Run& run) {
  return string_printf("$%04X-$%04X", run.begin, run.end - 1);
}

// "file:line" of statement number (index plus one) in the log.
std::string statement_text(const StoreLog& log, uint32_t number) {
  if (number == 0 || number > log.statements.size()) return "?";
  const StoreStatement& statement = log.statements[number - 1];
  return log.file_names[statement.name] + ":" + std::to_string(statement.line);
}

AddressStores stores_at(const StoreLog& log, uint32_t address) {
  return address < log.by_address.size() ? log.by_address[address] : AddressStores{};
}

std::size_t end_of(std::span<const uint8_t> bytes) {
  return std::min<std::size_t>(bytes.size(), IMAGE_SIZE);
}

// "  before  06 07 ..." for bytes[begin, end).
std::string byte_list(const char* label, std::span<const uint8_t> bytes, uint32_t begin,
                      uint32_t end) {
  std::string line = string_printf("%15s%-6s  ", "", label);
  for (uint32_t at = begin; at < end && at < bytes.size(); ++at) {
    if (at - begin == BYTES_SHOWN) {
      line += " ...";
      break;
    }
    line += string_printf(at == begin ? "%02X" : " %02X", bytes[at]);
  }
  return line + "\n";
}

std::string heading(const std::string& text, const std::vector<std::string>& rows) {
  std::string out = "\n" + text + "\n";
  if (rows.empty()) return out + "  (none)\n";
  for (const std::string& row : rows) out += row;
  return out;
}

std::string file_line(const char* what, std::span<const uint8_t> bytes, const std::string& path) {
  return string_printf("%-5s %6zu bytes  CRC-32 $%08X  ", what, bytes.size(),
                       crc32(bytes.data(), bytes.size())) +
         path + "\n";
}

// "  was     $0043  lda     #$05" and the lines after it, indented under the first.
std::string code_list(const char* label, const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += string_printf("%15s%-6s  ", "", i == 0 ? label : "") + lines[i] + "\n";
  return out;
}

// The stored ranges, split at the ROM's end, and the erased gaps that growth left between.
std::vector<std::string> stored_rows(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                                     const StoreLog& log, const std::vector<RangeCode>& code) {
  enum : uint64_t { NONE, IN_ROM, APPENDED, GAP };
  const uint32_t rom_end = static_cast<uint32_t>(end_of(rom));
  const auto kind = [&](uint32_t at) -> uint64_t {
    if (stores_at(log, at).last != 0) return at < rom_end ? IN_ROM : APPENDED;
    return at >= rom_end ? GAP : NONE;
  };
  std::vector<std::string> rows;
  for (const Run& run : runs_of(0, static_cast<uint32_t>(end_of(image)), kind)) {
    const std::string range = range_text(run);
    const uint32_t length = run.end - run.begin;
    if (run.key == GAP) {
      rows.push_back(string_printf("  %s  %6u  %8s  gap left by growth, nothing stored\n",
                                   range.c_str(), length, "erased"));
      continue;
    }
    const std::string statement = statement_text(log, stores_at(log, run.begin).last);
    std::string changed = "appended";
    if (run.key == IN_ROM) {
      uint32_t count = 0;
      for (uint32_t at = run.begin; at < run.end; ++at) count += image[at] != rom[at];
      changed = string_printf("%u", count);
    }
    rows.push_back(string_printf("  %s  %6u  %8s  ", range.c_str(), length, changed.c_str()) +
                   statement + "\n");
    if (run.key == IN_ROM) rows.back() += byte_list("before", rom, run.begin, run.end);
    rows.back() += byte_list("now", image, run.begin, run.end);
    for (const RangeCode& listing : code) {
      if (listing.begin != run.begin) continue;
      rows.back() += code_list("was", listing.was) + code_list("is", listing.now);
    }
  }
  return rows;
}

std::vector<std::string> overlap_rows(const StoreLog& log) {
  const auto pair = [&](uint32_t at) -> uint64_t {
    const AddressStores stores = stores_at(log, at);
    return stores.first == stores.last ? 0 : (uint64_t{stores.first} << 32) | stores.last;
  };
  std::vector<std::string> rows;
  for (const Run& run : runs_of(0, IMAGE_SIZE, pair))
    rows.push_back(string_printf("  %s  %6u  ", range_text(run).c_str(), run.end - run.begin) +
                   statement_text(log, static_cast<uint32_t>(run.key >> 32)) + ", then " +
                   statement_text(log, static_cast<uint32_t>(run.key)) + "\n");
  return rows;
}

std::vector<std::string> free_rows(std::span<const uint8_t> image) {
  const uint32_t image_end = static_cast<uint32_t>(end_of(image));
  const auto erased = [&](uint32_t at) -> uint64_t { return image[at] == ERASED_BYTE; };
  std::vector<std::string> rows;
  // clang-format off
  for (const Run& run : runs_of(0, std::min(image_end, CARTRIDGE_END), erased))
    if (run.end - run.begin >= MIN_FREE_RUN)
      rows.push_back(
          string_printf("  %s  %6u  erased ($FF)\n", range_text(run).c_str(), run.end - run.begin));
  if (image_end < CARTRIDGE_END)
    rows.push_back(string_printf("  %s  %6u  after the image's end\n",
                          range_text({image_end, CARTRIDGE_END, 0}).c_str(),
                          CARTRIDGE_END - image_end));
  // clang-format on
  return rows;
}

char picture_char(std::span<const uint8_t> rom, std::span<const uint8_t> image, const StoreLog& log,
                  const std::vector<uint8_t>& placed, uint32_t block) {
  bool overlapped = false, in_block = false, appended = false, changed = false, in_image = false,
       erased = true;
  for (uint32_t at = block; at < block + PICTURE_BLOCK; ++at) {
    const AddressStores stores = stores_at(log, at);
    overlapped |= stores.first != stores.last;
    in_block |= at < placed.size() && placed[at] != 0;
    appended |= stores.last != 0 && at >= rom.size();
    if (at >= image.size()) continue;
    in_image = true;
    changed |= at < rom.size() && image[at] != rom[at];
    erased &= image[at] == ERASED_BYTE;
  }
  if (overlapped) return PICTURE_OVERLAPPED;
  if (in_block) return PICTURE_PLACED;
  if (appended) return PICTURE_APPENDED;
  if (changed) return PICTURE_CHANGED;
  if (!in_image) return PICTURE_BEYOND;
  return erased ? PICTURE_ERASED : PICTURE_ORIGINAL;
}

std::string picture(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                    const StoreLog& log, const PlacementState* placement) {
  const bool blocks = placement != nullptr && placement->placed && !placement->blocks.empty();
  const std::vector<uint8_t> placed =
      blocks ? placed_addresses(*placement) : std::vector<uint8_t>{};
  std::string out = "\nCartridge space $0000-$7FFF, one character per 256 bytes\n";
  for (uint32_t row = 0; row < CARTRIDGE_END; row += PICTURE_ROW * PICTURE_BLOCK) {
    out += string_printf("  $%04X |", row);
    for (uint32_t block = row; block < row + PICTURE_ROW * PICTURE_BLOCK; block += PICTURE_BLOCK)
      out += picture_char(rom, image, log, placed, block);
    out += "|\n";
  }
  if (blocks)
    out += string_printf("  %c overlapped  %c placed  %c appended  %c changed  %c erased  ",
                         PICTURE_OVERLAPPED, PICTURE_PLACED, PICTURE_APPENDED, PICTURE_CHANGED,
                         PICTURE_ERASED);
  else
    out += string_printf("  %c overlapped  %c appended  %c changed  %c erased  ",
                         PICTURE_OVERLAPPED, PICTURE_APPENDED, PICTURE_CHANGED, PICTURE_ERASED);
  return out + string_printf("%c original  blank: after the image's end\n", PICTURE_ORIGINAL);
}

// The name of the file being read, as the diagnostics show it.
const char* current_file(OutputRun& run) {
  const char* name = source_name(run);
  return name != nullptr ? name : "";
}

}  // namespace

void note_store(OutputRun& run, uint32_t address) {
  StoreLog& log = run.store_log;
  if (log.by_address.empty()) {
    log.by_address.resize(IMAGE_SIZE);
    log.by_code.resize(IMAGE_SIZE);
  }
  log.by_code[address & 0xFFFFu] = log.storing_code;
  // A file number names one file for the whole pass (each include takes a new one), so the
  // file number and line tell a statement apart; the name is looked up only for a new one.
  const ReadingPosition& at = run.position;
  if (log.statements.empty() || log.statements.back().line != at.line_number ||
      log.statements.back().file_number != at.file_number) {
    const char* name = current_file(run);
    if (log.file_names.empty() || log.file_names.back() != name) log.file_names.emplace_back(name);
    log.statements.push_back(
        {static_cast<uint32_t>(log.file_names.size() - 1), at.file_number, at.line_number});
  }
  const auto number = static_cast<uint32_t>(log.statements.size());
  AddressStores& stores = log.by_address[address & 0xFFFFu];
  if (stores.first == 0) stores.first = number;
  stores.last = number;
}

std::vector<StoredRange> stored_ranges(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                                       const StoreLog& log) {
  const uint32_t rom_end = static_cast<uint32_t>(end_of(rom));
  const auto kind = [&](uint32_t at) -> uint64_t {
    if (stores_at(log, at).last == 0) return 0;
    return at < rom_end ? 1 : 2;
  };
  std::vector<StoredRange> ranges;
  for (const Run& run : runs_of(0, static_cast<uint32_t>(end_of(image)), kind)) {
    StoredRange range{run.begin, run.end, run.key == 2};
    for (uint32_t at = run.begin; at < run.end; ++at) range.code = range.code || log.by_code[at];
    range.ends_in_code = log.by_code[run.end - 1];
    ranges.push_back(range);
  }
  return ranges;
}

std::vector<std::string> change_map_warnings(std::span<const uint8_t> image, const StoreLog& log) {
  std::vector<std::string> warnings;
  if (image.size() < CARTRIDGE_MARK_LENGTH ||
      !std::equal(CARTRIDGE_MARK, CARTRIDGE_MARK + CARTRIDGE_MARK_LENGTH, image.begin()))
    warnings.push_back("The image no longer begins with the cartridge mark \"g GCE\"");
  const auto above = [&](uint32_t at) -> uint64_t { return stores_at(log, at).last != 0; };
  const std::vector<Run> runs = runs_of(CARTRIDGE_END, IMAGE_SIZE, above);
  if (!runs.empty()) {
    std::string text =
        "Bytes stored at $8000 or above, outside the cartridge space (on the Vectrex that is RAM, "
        "I/O and the system ROM):";
    for (std::size_t i = 0; i < runs.size() && i < RANGES_NAMED; ++i) {
      text += i == 0 ? " " : ", ";
      text += range_text(runs[i]);
    }
    if (runs.size() > RANGES_NAMED)
      text += string_printf(" and %zu more ranges", runs.size() - RANGES_NAMED);
    warnings.push_back(text);
  }
  return warnings;
}

std::string change_map_text(std::span<const uint8_t> rom, const std::string& rom_path,
                            std::span<const uint8_t> image, const std::string& image_path,
                            bool image_written, const StoreLog& log, const MapAdditions& additions,
                            const PlacementState* placement) {
  std::string out = "Change map\n" + file_line("ROM", rom, rom_path);
  if (image_written)
    out += file_line("Image", image, image_path);
  else
    out +=
        "Image  not written: the run failed, so no image was written; \"now\" below shows the\n"
        "       bytes the run had assembled when it ended\n";
  std::vector<std::string> warnings;
  for (const std::string& warning : change_map_warnings(image, log))
    warnings.push_back("  " + warning + "\n");
  for (const std::string& warning : additions.warnings) warnings.push_back("  " + warning + "\n");
  out += heading("Warnings", warnings);
  out += heading(
      "Stored in pass 2, in address order\n"
      "  Range        Length   Changed  Statement (of the first byte)",
      stored_rows(rom, image, log, additions.code));
  out += heading("Overlaps (the later store is in the image)\n  Range        Length  Stored by",
                 overlap_rows(log));
  out += heading("Free space in $0000-$7FFF\n  Range        Length", free_rows(image));
  if (placement != nullptr) out += placement_sections(*placement);
  return out + picture(rom, image, log, placement);
}
