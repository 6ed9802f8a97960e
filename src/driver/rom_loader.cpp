// driver/rom_loader.cpp: reading the ROM file and naming the outputs after it.
// A Vectrex cartridge begins with the five characters "g GCE".
#include "driver/rom_loader.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "diagnostics.hpp"
#include "output/image.hpp"
#include "run_state.hpp"

namespace {

constexpr char CARTRIDGE_MARK[] = "g GCE";
constexpr std::size_t CARTRIDGE_MARK_LENGTH = sizeof CARTRIDGE_MARK - 1;

}  // namespace

void load_rom(const std::string& path) {
  FILE* const rom = std::fopen(path_in_run(path).c_str(), "rb");
  if (rom == nullptr)
    fatal("Cannot open binary file \"%s\" to be patched - %s", path.c_str(), std::strerror(errno));
  // Read one byte past the image so a file that does not fit is noticed.
  std::vector<uint8_t> buffer(IMAGE_SIZE + 1);
  const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), rom);
  std::fclose(rom);
  if (count > static_cast<std::size_t>(IMAGE_SIZE))
    fatal("The ROM file \"%s\" is longer than %d bytes, more than the 6809 can address.",
          path.c_str(), IMAGE_SIZE);
  if (count < CARTRIDGE_MARK_LENGTH ||
      std::memcmp(buffer.data(), CARTRIDGE_MARK, CARTRIDGE_MARK_LENGTH) != 0)
    fatal("The first file parameter should be a Vectrex ROM, but \"%s\" is not.", path.c_str());
  load_rom_image({buffer.data(), count});
}

void derive_names(const std::string& rom_path) {
  const std::size_t dot = rom_path.rfind('.');
  const std::string base = dot == std::string::npos ? rom_path : rom_path.substr(0, dot);
  this_run().files.srecord_name = base + ".s19.tmp";
  this_run().files.raw_name = base + ".bin.tmp";
  this_run().files.listing_name = base + ".lst";
  this_run().files.symbol_name = base + ".sym";
  this_run().files.xref_name = base + ".crf";
  this_run().files.map_name = base + ".map";
}
