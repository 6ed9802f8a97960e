// driver/staged_file.hpp: outputs that must never be left half-made (image, S-records, raw bytes).
// Each is written to a new temporary file beside its target and renamed over it on success.
#pragma once

#include <cstdio>
#include <string>

// Opens a new, uniquely named temporary file in target's directory for binary writing and
// remembers it under target. Returns nullptr (errno set) when it cannot be made.
FILE* stage_open(const std::string& target);

// Flushes and closes every staged file, checking each write, and renames it over its target,
// which then has the mode a newly created file gets. A failure ends the run through fatal().
void commit_staged();

// Closes and removes every staged temporary file; the targets stay as they were.
void discard_staged();

// Removes every staged temporary file using only async-signal-safe calls.
void unlink_staged_from_signal();

// Flushes and closes stream, reporting a failed write or close through fatal() with name and
// the system's reason. Sets stream to nullptr.
void close_checked(FILE*& stream, const std::string& name);
