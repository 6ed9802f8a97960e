// platform/descriptor_io.hpp: reading and writing open files by descriptor, below the C
// library's streams. Every descriptor the program opens is in binary mode on every system.
#pragma once

#include <cstddef>

// Reads up to count bytes into into, retrying after an interruption. Returns the count read,
// 0 at the end of the file, -1 (errno set) on an error.
std::ptrdiff_t read_some(int descriptor, void* into, std::size_t count);
// Writes up to count bytes, retrying after an interruption. Returns the count written, or 0 or
// -1 (errno set) when nothing could be written.
std::ptrdiff_t write_some(int descriptor, const void* from, std::size_t count);
// Moves to the start of the file. Returns false (errno set) on failure.
bool rewind_descriptor(int descriptor);
// Closes the descriptor.
void close_descriptor(int descriptor);
