// platform/locked_work_file_windows.cpp: one CreateFileW call opens or creates the file;
// FILE_FLAG_OPEN_REPARSE_POINT opens a symbolic link or junction itself instead of what it
// points to, and such a file is refused. LockFileEx over every byte is the lock: another run
// fails to take it. FILE_SHARE_DELETE lets the run remove the file while it is still open.
// A link that the system follows all the same (a POSIX one seen through Wine) is caught by
// the final path of what was opened: its name is not the work file's.
#include "platform/locked_work_file.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <initializer_list>
#include <string>

#include "platform/wide_names_windows.hpp"

namespace {

// Closes handle and gives why, with errno set to cause for the message that reports it.
WorkFileOpening refuse(HANDLE handle, WorkFileOpening why, int cause) {
  CloseHandle(handle);
  errno = cause;
  return why;
}

// The last part of a path, after its last separator.
std::wstring last_part(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Whether the file open as handle is known by the last part of name, and not by another name
// that a link led to.
bool opened_by_name(HANDLE handle, const char* name) {
  constexpr DWORD CAPACITY = MAX_PATH * 4;
  wchar_t path[CAPACITY];
  const DWORD length = GetFinalPathNameByHandleW(handle, path, CAPACITY, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= CAPACITY) return false;
  const std::wstring opened = last_part(std::wstring(path, length));
  const std::wstring wanted = last_part(widened(name));
  return CompareStringOrdinal(opened.c_str(), -1, wanted.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Opens the file at name if it exists, else creates it. CREATE_NEW makes nothing through a link,
// so a link to nothing stays one (OPEN_ALWAYS would create what it points to); a file made by
// another run between the two calls is opened by the third.
HANDLE open_or_create(const std::wstring& name) {
  for (const DWORD disposition : {OPEN_EXISTING, CREATE_NEW, OPEN_EXISTING}) {
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    const DWORD cause = GetLastError();
    if (cause != ERROR_FILE_NOT_FOUND && cause != ERROR_FILE_EXISTS &&
        cause != ERROR_ALREADY_EXISTS)
      break;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

WorkFileOpening open_locked_work_file(const char* name, int& descriptor) {
  const HANDLE handle = open_or_create(widened(name));
  if (handle == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return WorkFileOpening::cannot_create;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    set_errno_from_last_error();
    return refuse(handle, WorkFileOpening::cannot_create, errno);
  }
  // Reported as Linux reports them: a folder as one, a link as too many levels of links.
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return refuse(handle, WorkFileOpening::cannot_create, EISDIR);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !opened_by_name(handle, name))
    return refuse(handle, WorkFileOpening::cannot_create, ELOOP);
  OVERLAPPED whole_file{};
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                  MAXDWORD, &whole_file))
    return refuse(handle, WorkFileOpening::in_use, EAGAIN);
  // A second hard link would make the truncation below empty some other file.
  if (info.nNumberOfLinks > 1) return refuse(handle, WorkFileOpening::cannot_create, EMLINK);
  if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) != 0 || !SetEndOfFile(handle)) {
    set_errno_from_last_error();
    return refuse(handle, WorkFileOpening::cannot_create, errno);
  }
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
  if (opened < 0) return refuse(handle, WorkFileOpening::cannot_create, EMFILE);
  descriptor = opened;
  return WorkFileOpening::opened;
}
