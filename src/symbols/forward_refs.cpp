// symbols/forward_refs.cpp: the work file of forward references, 8-byte records
// (file number, line number) in the machine's byte order, written and read by one run in
// blocks. The file is never followed through a link and is locked against other runs.
#include "symbols/forward_refs.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "diagnostics.hpp"
#include "options.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/locked_work_file.hpp"
#include "platform/replaceable_files.hpp"
#include "run_state.hpp"
#include "work_file.hpp"

namespace {

constexpr int FIELD_SIZE = 4;                // each record field is one 32-bit integer
constexpr int RECORD_SIZE = 2 * FIELD_SIZE;  // file number, then line number
static_assert(WORK_FILE_BLOCK_SIZE % RECORD_SIZE == 0, "a block holds whole records");

// The record of the line being assembled: (file number, line number) for a written line. The lines
// of a macro expansion all stand on the call's line, so each is told apart by minus the expansion's
// number, which no file number is, and by its line in the macro's body.
ForwardRecord reading_position(SymbolsRun& run) {
  if (run.position.expanded_from.macro == nullptr) [[likely]]
    return {run.position.file_number, run.position.line_number};
  return {-run.position.expanded_from.expansion, run.position.expanded_from.line};
}

// Reports a write that stopped at byte offset of the records, in terms of the 4-byte field it
// stopped in: the bytes of that field written, when the write wrote nothing more or stopped
// inside the field; else the error, worded apart for a record's first field (the file number)
// and its second (the line number).
[[noreturn]] void write_stopped(uint64_t offset, std::ptrdiff_t count, int cause) {
  const int into_field = static_cast<int>(offset % FIELD_SIZE);
  if (count == 0 || into_field != 0)
    fatal("Failed to write all data to forward refs file \"%s\" - wrote %d of %d bytes",
          WORK_FILE_NAME, into_field, FIELD_SIZE);
  fatal(offset % RECORD_SIZE == 0 ? "Error writing forward refs file \"%s\" - %s"
                                  : "Error writing to forward refs file \"%s\" - %s",
        WORK_FILE_NAME, std::strerror(cause));
}

// Writes the pending records. After a failure they are dropped, so that the exit handler
// does not report the same failure again.
void write_pending(SymbolsRun& run) {
  for (std::size_t done = 0; done < run.work_file.pending;) {
    const std::ptrdiff_t count = write_some(run.work_file_descriptor, run.work_file.block + done,
                                            run.work_file.pending - done);
    if (count <= 0) {
      const int cause = errno;
      run.work_file.pending = 0;
      write_stopped(run.work_file.written, count, cause);
    }
    done += static_cast<std::size_t>(count);
    run.work_file.written += static_cast<uint64_t>(count);
  }
  run.work_file.pending = 0;
}

// Moves the unread bytes to the front of the block and reads behind them until a whole field
// is there or the file ends. Returns false when reading failed.
bool read_ahead(SymbolsRun& run) {
  std::memmove(run.work_file.block, run.work_file.block + run.work_file.next_byte,
               run.work_file.end - run.work_file.next_byte);
  run.work_file.end -= run.work_file.next_byte;
  run.work_file.next_byte = 0;
  while (run.work_file.end < FIELD_SIZE) {
    const std::ptrdiff_t count =
        read_some(run.work_file_descriptor, run.work_file.block + run.work_file.end,
                  WORK_FILE_BLOCK_SIZE - run.work_file.end);
    if (count < 0) return false;
    if (count == 0) break;
    run.work_file.end += static_cast<std::size_t>(count);
  }
  return true;
}

// Takes the next field from the block, reading more of the file when the block holds less
// than one: returns the bytes obtained (fewer than FIELD_SIZE at the end of the file) or -1
// when reading failed. field changes only when a whole one was obtained.
std::ptrdiff_t read_field(SymbolsRun& run, int32_t& field) {
  if (run.work_file.end - run.work_file.next_byte < FIELD_SIZE && !read_ahead(run)) return -1;
  const std::size_t count =
      std::min<std::size_t>(FIELD_SIZE, run.work_file.end - run.work_file.next_byte);
  if (count == FIELD_SIZE)
    std::memcpy(&field, run.work_file.block + run.work_file.next_byte, FIELD_SIZE);
  run.work_file.next_byte += count;
  return static_cast<std::ptrdiff_t>(count);
}

// Reads one field while rewinding; 0 bytes (end of file) leaves the field unchanged.
void reread_field(SymbolsRun& run, int32_t& field) {
  const std::ptrdiff_t count = read_field(run, field);
  if (count < 0)
    fatal("Error re-reading forward refs file \"%s\" - %s", WORK_FILE_NAME, std::strerror(errno));
  if (count > 0 && count < FIELD_SIZE)
    fatal("Failed to read all data from forward refs file \"%s\".  Got %d of %d bytes",
          WORK_FILE_NAME, static_cast<int>(count), FIELD_SIZE);
}

}  // namespace

void open_forward_refs(SymbolsRun& run) {
  int opened = -1;
  run.work_file.path = path_in_run(run, WORK_FILE_NAME);
  switch (open_locked_work_file(run.work_file.path.c_str(), opened)) {
    case WorkFileOpening::opened: break;
    case WorkFileOpening::cannot_create:
      fatal("Can't create temp file \"%s\" - %s", WORK_FILE_NAME, std::strerror(errno));
    case WorkFileOpening::gone: fatal("Forward ref file \"%s\" has gone.", WORK_FILE_NAME);
    case WorkFileOpening::in_use:
      fatal("Work file \"%s\" is in use by another run in this directory", WORK_FILE_NAME);
  }
  run.work_file_descriptor = opened;
  run.work_file.created = true;
  run.work_file.pending = run.work_file.next_byte = run.work_file.end = 0;
  run.work_file.written = 0;
}

void fwdmark(SymbolsRun& run) {
  const ForwardRecord at = reading_position(run);
  std::memcpy(run.work_file.block + run.work_file.pending, &at.file, FIELD_SIZE);
  std::memcpy(run.work_file.block + run.work_file.pending + FIELD_SIZE, &at.line, FIELD_SIZE);
  run.work_file.pending += RECORD_SIZE;
  if (run.work_file.pending == WORK_FILE_BLOCK_SIZE) write_pending(run);
}

void flush_forward_refs(SymbolsRun& run) { write_pending(run); }

void rewind_forward_refs(SymbolsRun& run) {
  run.work_file.next.line = 0;
  run.work_file.next.file = 0;
  write_pending(run);
  rewind_descriptor(run.work_file_descriptor);
  run.work_file.next_byte = run.work_file.end = 0;
  reread_field(run, run.work_file.next.file);
  reread_field(run, run.work_file.next.line);
  trace(run, "First fwd ref: %d,%d\n", run.work_file.next.file, run.work_file.next.line);
}

void fwdnext(SymbolsRun& run) {
  int32_t file = 0, line = 0;
  const std::ptrdiff_t file_count = read_field(run, file);
  trace(run, "Ffn stat=%d ", static_cast<int>(file_count));
  const std::ptrdiff_t line_count = read_field(run, line);
  trace(run, "F_ref stat=%d  ", static_cast<int>(line_count));
  if (file_count == FIELD_SIZE && line_count == FIELD_SIZE) {
    run.work_file.next.file = file;
    run.work_file.next.line = line;
  } else {
    // End of the records, a failed read, or a record cut short: nothing more is pending.
    run.work_file.next.file = 0;
    run.work_file.next.line = 0;
  }
  trace(run, "Next Fwd ref: %d,%d\n", run.work_file.next.file, run.work_file.next.line);
}

const ForwardRecord& next_forward_record(SymbolsRun& run) { return run.work_file.next; }

bool at_next_forward_record(SymbolsRun& run) {
  const ForwardRecord at = reading_position(run);
  return at.line == run.work_file.next.line && at.file == run.work_file.next.file;
}

bool work_file_created(SymbolsRun& run) { return run.work_file.created; }

void remove_work_file_from_signal(SymbolsRun& run) {
  if (run.work_file.created && !run.options.debug) remove_file(run.work_file.path.c_str());
}

void close_forward_refs(SymbolsRun& run) {
  if (run.work_file_descriptor >= 0) close_descriptor(run.work_file_descriptor);
  run.work_file_descriptor = -1;
  run.work_file.pending = run.work_file.next_byte = run.work_file.end = 0;
}

void close_work_file_at_exit(SymbolsRun& run) {
  if (run.work_file.terminated) return;
  run.work_file.terminated = true;
  // A run that ends in pass 1 still holds records; debug mode keeps them in the file. No
  // exception may leave an exit handler, so a failure is reported as the driver would.
  try {
    if (run.work_file_descriptor >= 0) write_pending(run);
  } catch (const FatalError& failure) {
    stderr_printf(run, "%s: %s\n\n", run.command.program_name.c_str(), failure.what());
  }
  // Remove while the lock is still held, so no other run can take over the name first.
  if (!run.options.debug && run.work_file.created) remove_file(run.work_file.path.c_str());
  close_forward_refs(run);
  trace(run, "Cleaned up.\n");
}

void start_forward_refs_pass(SymbolsRun& run, int pass) {
  if (pass == 2) rewind_forward_refs(run);
}
