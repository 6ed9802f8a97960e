// platform/wide_names_windows.hpp: the UTF-8 names the program keeps, as the UTF-16 names the
// Windows API takes, and back. Windows-only: the POSIX side passes names through untouched.
#pragma once

#include <cstddef>
#include <string>

// name in UTF-16; a '/' stays a '/', which every Windows file call accepts as a separator.
std::wstring widened(const std::string& name);
// The same into a caller's buffer of capacity characters, without allocating (for the Ctrl-C
// handler). Returns false when it does not fit or is not UTF-8.
bool widen_into(const char* name, wchar_t* into, std::size_t capacity);
// A UTF-16 text (a command-line argument, a directory entry) in UTF-8.
std::string narrowed(const wchar_t* text);
// Sets errno from GetLastError(), so that callers report Windows failures as they report
// POSIX ones.
void set_errno_from_last_error();
