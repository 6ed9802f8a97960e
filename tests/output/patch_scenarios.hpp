// output/patch_scenarios.hpp: ROM and image pairs that every patch writer must turn into a
// patch that rebuilds the image byte for byte: patched in place, grown, unchanged, 64 KB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PatchScenario {
  std::string name;
  std::vector<uint8_t> rom;
  std::vector<uint8_t> image;
};

// A cartridge of size bytes: "g GCE", then byte i holds i & 0xFF.
inline std::vector<uint8_t> scenario_rom(std::size_t size) {
  std::vector<uint8_t> rom(size);
  const char mark[] = "g GCE";
  for (std::size_t i = 0; i < size; ++i) rom[i] = i < 5 ? static_cast<uint8_t>(mark[i]) : i & 0xFF;
  return rom;
}

inline std::vector<PatchScenario> patch_scenarios() {
  std::vector<PatchScenario> list;
  const auto add = [&](const char* name, const std::vector<uint8_t>& rom) -> std::vector<uint8_t>& {
    list.push_back({name, rom, rom});
    return list.back().image;
  };
  {
    std::vector<uint8_t>& image = add("patched in place", scenario_rom(256));
    const uint8_t code[] = {0x86, 0x01, 0xBD, 0xF1, 0x92};
    std::copy(std::begin(code), std::end(code), image.begin() + 6);
    std::fill(image.begin() + 100, image.begin() + 140, 0x12);  // a long run of one value
    image[141] = 0x00;                                          // next to an unchanged byte
    image[255] = 0x39;                                          // the last byte
  }
  {
    std::vector<uint8_t>& image = add("grown past its end", scenario_rom(64));
    image.resize(300, 0xFF);  // the erased gap that growth leaves
    image[10] = 0x20;
    for (int i = 0; i < 8; ++i) image[256 + i] = static_cast<uint8_t>(0xC0 + i);
    image[299] = 0x39;
  }
  add("grown by a single byte", scenario_rom(64)).push_back(0x39);
  add("unchanged", scenario_rom(64));
  {
    std::vector<uint8_t>& image = add("65,536 bytes long", scenario_rom(0x10000));
    image[0x10] = 0x7E;
    std::fill(image.begin() + 0xFFE0, image.end(), 0x00);  // a run to the very end
  }
  {
    std::vector<uint8_t>& image = add("grown to 65,536 bytes", scenario_rom(64));
    image.resize(0x10000, 0xFF);
    image[0xFFFF] = 0x7E;
  }
  {
    // Longer than the 64 KB image, so that runs and data outgrow one IPS record.
    std::vector<uint8_t>& image = add("records longer than 65,535 bytes", scenario_rom(16));
    image.resize(16 + 70000, 0x00);
    for (int i = 0; i < 70000; ++i) image.push_back(static_cast<uint8_t>(i * 7));
  }
  return list;
}
