// directives/directives_state.hpp: what the directives keep for one run: the image's name and
// the length the patch demands, and the as09 struct being defined.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "m6809/m6809_state.hpp"

// What the naming and length directives set.
struct OutputNaming {
  std::string base;             // name/basename's text; once the image is open, its path
                                // until a name line sets a base again (the trace shows it)
  std::string suffix;           // "-tag" for each patch directive of pass 1, in order
  std::string quoted;           // quoted text of the last naming directive
  int32_t required_length = 0;  // length demanded by the last length directive
};

// The struct being defined: its name and the offset of its next element.
struct OpenStruct {
  std::string name;
  int32_t offset = 0;
};

constexpr int CHAR_COUNT = 256;

// The byte each character of an as09 string stands for: the identity until a cmap line.
struct CharMap {
  CharMap() {
    for (int c = 0; c < CHAR_COUNT; ++c) bytes[c] = static_cast<uint8_t>(c);
  }
  uint8_t& operator[](std::size_t c) { return bytes[c]; }
  void fill(uint8_t byte) { bytes.fill(byte); }
  std::array<uint8_t, CHAR_COUNT> bytes;
};

// The run as the directives see it.
struct DirectivesRun : M6809Run {
  OutputNaming naming;
  std::optional<OpenStruct> open_struct;
  CharMap char_map;
};
