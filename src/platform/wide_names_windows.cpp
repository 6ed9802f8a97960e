// platform/wide_names_windows.cpp: UTF-8 and UTF-16 conversions, and Windows error codes
// as errno values for the messages that quote the system's reason.
#include "platform/wide_names_windows.hpp"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

std::wstring widened(const std::string& name) {
  if (name.empty()) return {};
  // The API takes an int count, so a name longer than INT_MAX bytes is cut there; the first call,
  // with no buffer, only measures the UTF-16 length.
  const int size = static_cast<int>(std::min<std::size_t>(name.size(), INT_MAX));
  const int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
  // A failed measure (length 0) gives an empty string, and the second call is skipped.
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), length);
  return wide;
}

bool widen_into(const char* name, wchar_t* into, std::size_t capacity) {
  // A count of -1 converts through the NUL and counts it; MB_ERR_INVALID_CHARS makes bad UTF-8
  // fail, and a buffer too small also yields 0.
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, into,
                          static_cast<int>(std::min<std::size_t>(capacity, INT_MAX)));
  return length > 0;
}

std::string narrowed(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the NUL: 1 means empty text, 0 means the conversion failed; both give an
  // empty string.
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();  // the terminating NUL
  return narrow;
}

// Any code not listed becomes EIO, so a message still quotes some reason.
void set_errno_from_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: errno = EACCES; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_FILENAME_EXCED_RANGE: errno = ENAMETOOLONG; break;
    case ERROR_TOO_MANY_OPEN_FILES: errno = EMFILE; break;
    case ERROR_DIRECTORY: errno = ENOTDIR; break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: errno = ENOMEM; break;
    default: errno = EIO;
  }
}
