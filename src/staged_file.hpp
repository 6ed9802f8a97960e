// staged_file.hpp: outputs that are never left half-made. Each is written to a new temporary
// file beside its target and renamed over it when the run keeps it; the rest are removed.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/replaceable_files.hpp"

// What a staged file is to the run: a product (image, S-records, raw bytes, patch files) is
// kept only when the run succeeds; a report (listing, symbols, cross-reference, change map)
// also when it found errors, since it helps to find them.
enum class StagedKind { product, report };

constexpr int MAX_STAGED = 12;  // the nine outputs a run can make, with room

// One staged output: its stream, its target and the temporary it is written to.
struct StagedFile {
  FILE* stream = nullptr;
  StagedKind kind = StagedKind::product;
  std::string target;
  char temp[TEMPORARY_PATH_MAX] = {};
};
// A run's staged outputs. Fixed slots, so that a signal handler never sees one move; count
// changes only when a slot is taken or every slot is free again.
struct StagedFiles {
  StagedFile files[MAX_STAGED];
  volatile sig_atomic_t count = 0;
};

// Opens a new, uniquely named temporary file in target's directory for binary writing and
// remembers it under target. Returns nullptr (errno set) when it cannot be made.
FILE* stage_open(StagedFiles& staged, const std::string& target, StagedKind kind);

// Flushes and closes every staged file of that kind, checking each write, and renames it over
// its target, which then has the mode a newly created file gets. A failure ends the run
// through fatal().
void commit_staged(StagedFiles& staged, StagedKind kind);

// Closes and removes every staged temporary file; the targets stay as they were.
void discard_staged(StagedFiles& staged);

// Removes every staged temporary file using only async-signal-safe calls.
void unlink_staged_from_signal(const StagedFiles& staged);

// Flushes and closes stream, reporting a failed write or close through fatal() with name and
// the system's reason. Sets stream to nullptr.
void close_checked(FILE*& stream, const std::string& name);

// Ends the run with what could not be made ("Can't create list file"), the path as the run
// spelled it and the system's reason that errno holds: what "path" - reason.
[[noreturn]] void creation_failed(const char* what, const std::string& path);
