// driver/rom_loader.cpp: reading the ROM file and naming the outputs after it.
// A Vectrex cartridge begins with the five characters "g GCE".
#include "driver/rom_loader.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include "binary_input.hpp"
#include "diagnostics.hpp"
#include "output/image.hpp"
#include "run_state.hpp"

namespace {

constexpr char CARTRIDGE_MARK[] = "g GCE";
constexpr std::size_t CARTRIDGE_MARK_LENGTH = sizeof CARTRIDGE_MARK - 1;

}  // namespace

void load_rom(Run& run, const std::string& path) {
  // Read one byte past the image so a file that does not fit is noticed.
  std::vector<uint8_t> bytes;
  if (!read_binary_input(path_in_run(run, path), static_cast<std::size_t>(IMAGE_SIZE) + 1, bytes))
    fatal("Cannot open binary file \"%s\" to be patched - %s", path.c_str(), std::strerror(errno));
  const uint8_t* const buffer = bytes.data();
  const std::size_t count = bytes.size();
  if (count > static_cast<std::size_t>(IMAGE_SIZE))
    fatal("The ROM file \"%s\" is longer than %d bytes, more than the 6809 can address.",
          path.c_str(), IMAGE_SIZE);
  if (count < CARTRIDGE_MARK_LENGTH ||
      std::memcmp(buffer, CARTRIDGE_MARK, CARTRIDGE_MARK_LENGTH) != 0)
    fatal("The first file parameter should be a Vectrex ROM, but \"%s\" is not.", path.c_str());
  load_rom_image(run, {buffer, count});
}

void derive_names(Run& run, const std::string& rom_path) {
  const std::size_t dot = rom_path.rfind('.');
  const std::string base = dot == std::string::npos ? rom_path : rom_path.substr(0, dot);
  run.files.srecord_name = base + ".s19.tmp";
  run.files.raw_name = base + ".bin.tmp";
  run.files.listing_name = base + ".lst";
  run.files.symbol_name = base + ".sym";
  run.files.xref_name = base + ".crf";
  run.files.map_name = base + ".map";
}
