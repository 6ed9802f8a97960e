// platform/locked_work_file.hpp: opening the run's work file: in the current folder, never
// through a link, one run at a time, emptied only when it is the file's one name.
#pragma once

enum class WorkFileOpening {
  opened,         // open for reading and writing, locked and empty
  cannot_create,  // not made or opened: a link, a folder, a second name, no permission, ...
  gone,           // made, then removed by someone else before it could be opened again
  in_use,         // another run holds it
};

// Opens name for reading and writing, creating it without emptying it first (another run may
// be using it, and only the lock says so), takes the lock that every run takes, then empties
// it. Sets descriptor (binary mode) when it returns opened, and errno to the reason when it
// returns cannot_create. The lock lasts until the
// descriptor is closed or the process ends.
WorkFileOpening open_locked_work_file(const char* name, int& descriptor);
