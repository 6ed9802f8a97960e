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
  if (Expanded_from.macro == nullptr) [[likely]]
    return {Cfn, Line_num};
  return {-Expanded_from.expansion, Expanded_from.line};
}

// The work file of this run and the block through which it is written and read.
struct WorkFile {
  bool created = false;                       // this run made the file and removes it
  bool terminated = false;                    // the exit handler has run
  ForwardRecord next;                         // pass 2: the record met next
  std::size_t pending = 0;                    // pass 1: bytes of block not yet written
  std::size_t next_byte = 0;                  // pass 2: first unread byte of block
  std::size_t end = 0;                        // pass 2: end of the bytes read into block
  uint64_t written = 0;                       // bytes written to the file so far
  unsigned char block[WORK_FILE_BLOCK_SIZE];  // pass 1: records to write; pass 2: read ahead
};
WorkFile work;
int& descriptor = g_work_file_descriptor;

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
  for (std::size_t done = 0; done < work.pending;) {
    const std::ptrdiff_t count = write_some(descriptor, work.block + done, work.pending - done);
    if (count <= 0) {
      const int cause = errno;
      work.pending = 0;
      write_stopped(work.written, count, cause);
    }
    done += static_cast<std::size_t>(count);
    work.written += static_cast<uint64_t>(count);
  }
  work.pending = 0;
}

// Moves the unread bytes to the front of the block and reads behind them until a whole field
// is there or the file ends. Returns false when reading failed.
bool read_ahead() {
  std::memmove(work.block, work.block + work.next_byte, work.end - work.next_byte);
  work.end -= work.next_byte;
  work.next_byte = 0;
  while (work.end < FIELD_SIZE) {
    const std::ptrdiff_t count =
        read_some(descriptor, work.block + work.end, WORK_FILE_BLOCK_SIZE - work.end);
    if (count < 0) return false;
    if (count == 0) break;
    work.end += static_cast<std::size_t>(count);
  }
  return true;
}

// Takes the next field from the block, reading more of the file when the block holds less
// than one: returns the bytes obtained (fewer than FIELD_SIZE at the end of the file) or -1
// when reading failed. field changes only when a whole one was obtained.
std::ptrdiff_t read_field(int32_t& field) {
  if (work.end - work.next_byte < FIELD_SIZE && !read_ahead()) return -1;
  const std::size_t count = std::min<std::size_t>(FIELD_SIZE, work.end - work.next_byte);
  if (count == FIELD_SIZE) std::memcpy(&field, work.block + work.next_byte, FIELD_SIZE);
  work.next_byte += count;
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

void fwdinit() {
  int opened = -1;
  switch (open_locked_work_file(WORK_FILE_NAME, opened)) {
    case WorkFileOpening::opened: break;
    case WorkFileOpening::cannot_create:
      fatal("Can't create temp file \"%s\" - %s", WORK_FILE_NAME, std::strerror(errno));
    case WorkFileOpening::gone: fatal("Forward ref file \"%s\" has gone.", WORK_FILE_NAME);
    case WorkFileOpening::in_use:
      fatal("Work file \"%s\" is in use by another run in this directory", WORK_FILE_NAME);
  }
  descriptor = opened;
  work.created = true;
  work.pending = work.next_byte = work.end = 0;
  work.written = 0;
}

void fwdmark() {
  const ForwardRecord at = reading_position();
  std::memcpy(work.block + work.pending, &at.file, FIELD_SIZE);
  std::memcpy(work.block + work.pending + FIELD_SIZE, &at.line, FIELD_SIZE);
  work.pending += RECORD_SIZE;
  if (work.pending == WORK_FILE_BLOCK_SIZE) write_pending();
}

void fwdflush() { write_pending(); }

void fwdreinit() {
  work.next.line = 0;
  work.next.file = 0;
  write_pending();
  rewind_descriptor(descriptor);
  work.next_byte = work.end = 0;
  reread_field(work.next.file);
  reread_field(work.next.line);
  trace("First fwd ref: %d,%d\n", work.next.file, work.next.line);
}

void fwdnext() {
  int32_t file = 0, line = 0;
  const std::ptrdiff_t file_count = read_field(file);
  trace("Ffn stat=%d ", static_cast<int>(file_count));
  const std::ptrdiff_t line_count = read_field(line);
  trace("F_ref stat=%d  ", static_cast<int>(line_count));
  if (file_count == FIELD_SIZE && line_count == FIELD_SIZE) {
    work.next.file = file;
    work.next.line = line;
  } else {
    // End of the records, a failed read, or a record cut short: nothing more is pending.
    work.next.file = 0;
    work.next.line = 0;
  }
  trace("Next Fwd ref: %d,%d\n", work.next.file, work.next.line);
}

const ForwardRecord& next_forward_record() { return work.next; }

bool at_next_forward_record() {
  const ForwardRecord at = reading_position();
  return at.line == work.next.line && at.file == work.next.file;
}

bool work_file_created() { return work.created; }

void remove_work_file_from_signal() {
  if (work.created && !g_options.debug) remove_file(WORK_FILE_NAME);
}

void reset_forward_refs() {
  descriptor = -1;
  work.created = work.terminated = false;
  work.next = {};
  work.pending = work.next_byte = work.end = 0;
  work.written = 0;
}

void fwdterminate() {
  if (descriptor >= 0) close_descriptor(descriptor);
  descriptor = -1;
  work.pending = work.next_byte = work.end = 0;
}

void close_work_file_at_exit() {
  if (work.terminated) return;
  work.terminated = true;
  // A run that ends in pass 1 still holds records; debug mode keeps them in the file. No
  // exception may leave an exit handler, so a failure is reported as the driver would.
  try {
    if (descriptor >= 0) write_pending();
  } catch (const FatalError& failure) {
    std::fprintf(stderr, "%s: %s\n\n", ProgName.c_str(), failure.what());
  }
  // Remove while the lock is still held, so no other run can take over the name first.
  if (!g_options.debug && work.created) remove_file(WORK_FILE_NAME);
  fwdterminate();
  trace("Cleaned up.\n");
}
