// driver/rom_loader.hpp: loads the ROM into the image, checks the cartridge mark, derives
// the names of the optional outputs from the ROM path.
#pragma once

#include "driver/run_object.hpp"

#include <string>

// Loads path into the image from address 0, sets its length and keeps a copy as loaded_rom.
// Ends the run through fatal() when the file cannot be read, holds more than 64 KB,
// or does not begin with the cartridge mark "g GCE".
void load_rom(Run& run, const std::string& path);

// Names the S-record, raw-byte, listing, symbol, cross-reference and map files from the ROM path:
// the path cut before its last '.' (the whole path when it holds none), plus each extension.
void derive_names(Run& run, const std::string& rom_path);
