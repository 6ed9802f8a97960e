// platform/replaceable_files.hpp: the system calls behind staged outputs: a new temporary
// file that may be removed or renamed while open, an atomic replacement of the target, removal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The longest path, with its NUL, that a temporary file name may have (Linux's PATH_MAX).
constexpr std::size_t TEMPORARY_PATH_MAX = 4096;

// Creates a new file at name, whose last six characters "XXXXXX" are replaced to make the name
// unique, open for writing; it can be removed or renamed while open and gets the permissions
// a newly created file gets. Returns its descriptor, or -1 with errno set (no file then).
int create_temporary(char* name);
// A stream that writes binary bytes to descriptor, or nullptr (errno set); the stream owns it.
std::FILE* binary_write_stream(int descriptor);
// Puts temporary in target's place in one step: target names either the old file or the new
// one, never nothing. Returns false with errno set on failure.
bool replace_file(const char* temporary, const char* target);
// Removes the file at path, if it can. Calls only what a signal handler, or the console
// handler's thread while the main thread may be anywhere, may call: no allocation, no lock.
void remove_file(const char* path);
// Whether path names a folder.
bool is_folder(const std::string& path);
