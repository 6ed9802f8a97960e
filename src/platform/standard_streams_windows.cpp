// platform/standard_streams_windows.cpp: the C library opens the standard streams in text
// mode, which would write CR LF for LF and stop reading at byte $1A; they are switched to
// binary. Standard error is written with WriteFile, which takes no C library lock, so the
// Ctrl-C handler's thread can write while the main thread is anywhere.
#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <initializer_list>

void use_binary_standard_streams() {
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

void write_standard_error(const char* text, std::size_t length) {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (length > 0) {
    const DWORD chunk = length > INT_MAX ? INT_MAX : static_cast<DWORD>(length);
    DWORD done = 0;
    if (!WriteFile(handle, text, chunk, &done, nullptr) || done == 0) return;
    text += done;
    length -= done;
  }
}
