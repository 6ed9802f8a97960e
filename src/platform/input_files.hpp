// platform/input_files.hpp: opening the files a run reads (patch sources) and telling what
// they are: a regular file is read again in pass 2, a folder is refused, anything else (a pipe,
// a device) gives its bytes only once.
#pragma once

#include <string>

enum class InputKind { regular, folder, other };

// Opens path for reading in binary mode, not inherited by programs the run might start.
// Returns the descriptor, or -1 with errno set; a folder fails with EISDIR.
int open_input(const std::string& path);
// What the open descriptor reads from. Returns false (errno set) when it cannot be examined.
bool input_kind(int descriptor, InputKind& kind);
