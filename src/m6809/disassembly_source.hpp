// m6809/disassembly_source.hpp: a source for part of an image that assembles over the same
// image into exactly the bytes it came from: header data, labelled instructions, fcb fallbacks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "source_syntax.hpp"

// One field of the cartridge header at $0000, written as data.
struct HeaderItem {
  enum Kind : uint8_t {
    text,   // characters up to and with the $80 that ends them (the mark line, a title)
    word,   // the music pointer
    bytes,  // a title record's height, width, y and x; the 0 that ends the records
  };
  uint32_t begin = 0;
  uint32_t end = 0;  // past the last byte
  Kind kind = bytes;
};

// The fields of the cartridge header at the start of image, in address order: the "g GCE"
// line, the music pointer, each title record, the terminating 0. A field the image cuts off
// (or a text with no $80 within 64 bytes) ends the header before it; no mark, no header.
std::vector<HeaderItem> cartridge_header(std::span<const uint8_t> image);

// The source for image[start..last] (last included, inside the image) in syntax: equ lines
// for the names used, noopt in the as09 syntax, org start, then one line per header field,
// instruction or byte, each with a comment holding its address and bytes.
std::string disassembly_source(std::span<const uint8_t> image, uint32_t start, uint32_t last,
                               Syntax syntax);
