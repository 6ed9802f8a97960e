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

// The record of the line being assembled: (Cfn, Line_num) for a written line. The lines of a
// macro expansion all stand on the call's line, so each is told apart by minus the expansion's
// number, which no file number is, and by its line in the macro's body.
ForwardRecord reading_position() {
  if (this_run().position.expanded_from.macro == nullptr) [[likely]]
    return {this_run().position.file_number, this_run().position.line_number};
  return {-this_run().position.expanded_from.expansion, this_run().position.expanded_from.line};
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
void write_pending() {
  for (std::size_t done = 0; done < symbols_run().work_file.pending;) {
    const std::ptrdiff_t count =
        write_some(this_run().work_file_descriptor, symbols_run().work_file.block + done,
                   symbols_run().work_file.pending - done);
    if (count <= 0) {
      const int cause = errno;
      symbols_run().work_file.pending = 0;
      write_stopped(symbols_run().work_file.written, count, cause);
    }
    done += static_cast<std::size_t>(count);
    symbols_run().work_file.written += static_cast<uint64_t>(count);
  }
  symbols_run().work_file.pending = 0;
}

// Moves the unread bytes to the front of the block and reads behind them until a whole field
// is there or the file ends. Returns false when reading failed.
bool read_ahead() {
  std::memmove(symbols_run().work_file.block,
               symbols_run().work_file.block + symbols_run().work_file.next_byte,
               symbols_run().work_file.end - symbols_run().work_file.next_byte);
  symbols_run().work_file.end -= symbols_run().work_file.next_byte;
  symbols_run().work_file.next_byte = 0;
  while (symbols_run().work_file.end < FIELD_SIZE) {
    const std::ptrdiff_t count =
        read_some(this_run().work_file_descriptor,
                  symbols_run().work_file.block + symbols_run().work_file.end,
                  WORK_FILE_BLOCK_SIZE - symbols_run().work_file.end);
    if (count < 0) return false;
    if (count == 0) break;
    symbols_run().work_file.end += static_cast<std::size_t>(count);
  }
  return true;
}

// Takes the next field from the block, reading more of the file when the block holds less
// than one: returns the bytes obtained (fewer than FIELD_SIZE at the end of the file) or -1
// when reading failed. field changes only when a whole one was obtained.
std::ptrdiff_t read_field(int32_t& field) {
  if (symbols_run().work_file.end - symbols_run().work_file.next_byte < FIELD_SIZE && !read_ahead())
    return -1;
  const std::size_t count = std::min<std::size_t>(
      FIELD_SIZE, symbols_run().work_file.end - symbols_run().work_file.next_byte);
  if (count == FIELD_SIZE)
    std::memcpy(&field, symbols_run().work_file.block + symbols_run().work_file.next_byte,
                FIELD_SIZE);
  symbols_run().work_file.next_byte += count;
  return static_cast<std::ptrdiff_t>(count);
}

// Reads one field while rewinding; 0 bytes (end of file) leaves the field unchanged.
void reread_field(int32_t& field) {
  const std::ptrdiff_t count = read_field(field);
  if (count < 0)
    fatal("Error re-reading forward refs file \"%s\" - %s", WORK_FILE_NAME, std::strerror(errno));
  if (count > 0 && count < FIELD_SIZE)
    fatal("Failed to read all data from forward refs file \"%s\".  Got %d of %d bytes",
          WORK_FILE_NAME, static_cast<int>(count), FIELD_SIZE);
}

}  // namespace

void open_forward_refs() {
  int opened = -1;
  symbols_run().work_file.path = path_in_run(this_run(), WORK_FILE_NAME);
  switch (open_locked_work_file(symbols_run().work_file.path.c_str(), opened)) {
    case WorkFileOpening::opened: break;
    case WorkFileOpening::cannot_create:
      fatal("Can't create temp file \"%s\" - %s", WORK_FILE_NAME, std::strerror(errno));
    case WorkFileOpening::gone: fatal("Forward ref file \"%s\" has gone.", WORK_FILE_NAME);
    case WorkFileOpening::in_use:
      fatal("Work file \"%s\" is in use by another run in this directory", WORK_FILE_NAME);
  }
  this_run().work_file_descriptor = opened;
  symbols_run().work_file.created = true;
  symbols_run().work_file.pending = symbols_run().work_file.next_byte =
      symbols_run().work_file.end = 0;
  symbols_run().work_file.written = 0;
}

void fwdmark() {
  const ForwardRecord at = reading_position();
  std::memcpy(symbols_run().work_file.block + symbols_run().work_file.pending, &at.file,
              FIELD_SIZE);
  std::memcpy(symbols_run().work_file.block + symbols_run().work_file.pending + FIELD_SIZE,
              &at.line, FIELD_SIZE);
  symbols_run().work_file.pending += RECORD_SIZE;
  if (symbols_run().work_file.pending == WORK_FILE_BLOCK_SIZE) write_pending();
}

void flush_forward_refs() { write_pending(); }

void rewind_forward_refs() {
  symbols_run().work_file.next.line = 0;
  symbols_run().work_file.next.file = 0;
  write_pending();
  rewind_descriptor(this_run().work_file_descriptor);
  symbols_run().work_file.next_byte = symbols_run().work_file.end = 0;
  reread_field(symbols_run().work_file.next.file);
  reread_field(symbols_run().work_file.next.line);
  trace(this_run(), "First fwd ref: %d,%d\n", symbols_run().work_file.next.file,
        symbols_run().work_file.next.line);
}

void fwdnext() {
  int32_t file = 0, line = 0;
  const std::ptrdiff_t file_count = read_field(file);
  trace(this_run(), "Ffn stat=%d ", static_cast<int>(file_count));
  const std::ptrdiff_t line_count = read_field(line);
  trace(this_run(), "F_ref stat=%d  ", static_cast<int>(line_count));
  if (file_count == FIELD_SIZE && line_count == FIELD_SIZE) {
    symbols_run().work_file.next.file = file;
    symbols_run().work_file.next.line = line;
  } else {
    // End of the records, a failed read, or a record cut short: nothing more is pending.
    symbols_run().work_file.next.file = 0;
    symbols_run().work_file.next.line = 0;
  }
  trace(this_run(), "Next Fwd ref: %d,%d\n", symbols_run().work_file.next.file,
        symbols_run().work_file.next.line);
}

const ForwardRecord& next_forward_record() { return symbols_run().work_file.next; }

bool at_next_forward_record() {
  const ForwardRecord at = reading_position();
  return at.line == symbols_run().work_file.next.line &&
         at.file == symbols_run().work_file.next.file;
}

bool work_file_created() { return symbols_run().work_file.created; }

void remove_work_file_from_signal() {
  if (current_run_slot() == nullptr) return;
  if (symbols_run().work_file.created && !this_run().options.debug)
    remove_file(symbols_run().work_file.path.c_str());
}

void close_forward_refs() {
  if (this_run().work_file_descriptor >= 0) close_descriptor(this_run().work_file_descriptor);
  this_run().work_file_descriptor = -1;
  symbols_run().work_file.pending = symbols_run().work_file.next_byte =
      symbols_run().work_file.end = 0;
}

void close_work_file_at_exit() {
  if (symbols_run().work_file.terminated) return;
  symbols_run().work_file.terminated = true;
  // A run that ends in pass 1 still holds records; debug mode keeps them in the file. No
  // exception may leave an exit handler, so a failure is reported as the driver would.
  try {
    if (this_run().work_file_descriptor >= 0) write_pending();
  } catch (const FatalError& failure) {
    stderr_printf(this_run(), "%s: %s\n\n", this_run().command.program_name.c_str(),
                  failure.what());
  }
  // Remove while the lock is still held, so no other run can take over the name first.
  if (!this_run().options.debug && symbols_run().work_file.created)
    remove_file(symbols_run().work_file.path.c_str());
  close_forward_refs();
  trace(this_run(), "Cleaned up.\n");
}

void start_forward_refs_pass(int pass) {
  if (pass == 2) rewind_forward_refs();
}
