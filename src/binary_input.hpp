// binary_input.hpp: reading a whole binary input (the ROM, an incbin file) through the
// platform layer, so that every system opens the same names the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads at most most bytes of the file at path into bytes. A caller that must notice a file
// too large asks for one byte more than it takes. Returns false (errno set, bytes empty) when
// the file cannot be opened or read; a folder fails with EISDIR.
bool read_binary_input(const std::string& path, std::size_t most, std::vector<uint8_t>& bytes);
