// platform/standard_streams.hpp: the standard streams as the program uses them: bytes in,
// bytes out, nothing added or cut on any system, and a standard-error write a handler may call.
#pragma once

#include <cstddef>

// Puts standard input, output and error in binary mode: no CR added before an LF, no stop at
// byte $1A. Does nothing where every stream is binary already.
void use_binary_standard_streams();

// Writes length bytes to standard error below the C library's stream, retrying after an
// interruption and giving up on any other failure. Safe in a signal or console handler.
void write_standard_error(const char* text, std::size_t length);
