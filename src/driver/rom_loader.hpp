// driver/rom_loader.hpp: loads the ROM into the image, checks the cartridge mark, derives
// the names of the optional outputs from the ROM path.
#pragma once

#include <string>

// Loads path into mem from address 0, sets Image_length and keeps a copy in Loaded_rom.
// Ends the run through fatal() when the file cannot be read, holds more than 64 KB,
// or does not begin with the cartridge mark "g GCE".
void load_rom(const std::string& path);

// Sets Obj_name, Bin_name, Lst_name, Sym_name, Crf_name and Map_name from the ROM path: the path cut
// before its last '.' (the whole path when it holds none), plus each extension.
void derive_names(const std::string& rom_path);
