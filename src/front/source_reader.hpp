// front/source_reader.hpp: a patch source read in large blocks and cut into the line reader's
// pieces. Regular files are read again in pass 2; any other source is read once into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "front/front_state.hpp"

constexpr std::size_t SOURCE_COPY_MAX = std::size_t{64} << 20;  // bytes kept of a pipe or device

// One open source. Readers stack: one opened while another is being read (an included file)
// is read on top of it and gives the position back when it is closed.
class SourceReader {
 public:
  SourceReader() = default;
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;
  ~SourceReader() { close(); }

  // Opens patch file number k at path for the current pass. Returns false with errno set when
  // it cannot be opened; a directory counts as unopenable (EISDIR). A source that is not a
  // regular file is read whole in pass 1 (fatal beyond SOURCE_COPY_MAX bytes) and that copy
  // is read in both passes. A UTF-8 byte-order mark at the start is skipped.
  bool open(FrontRun& run, int32_t k, const std::string& path);
  // Reads the next piece into line: up to and including the next LF, at most max characters,
  // then a NUL. Returns the number of characters stored, 0 at end of source or on a read error.
  std::size_t next_piece(char* line, std::size_t max);
  // The same, and sets text_length to the number of characters before the piece's first NUL
  // (all of them when it holds none), known without a scan while the source holds no NUL.
  std::size_t next_piece(char* line, std::size_t max, std::size_t& text_length);
  // Closes the source; a stacked reader also gives back the position of the one below it.
  void close();

  // Makes this reader the current one on top of the reader being read: saves the line number,
  // the name diagnostics show and the macro line being read of position, then shows name from
  // line 0, its lines written ones. close() restores all three.
  void stack_on_top(ReadingPosition& position, const char* name);

 private:
  // Moves the unread bytes to the front of the block and reads more behind them.
  void refill();
  // Steps over a UTF-8 byte-order mark at the start of the text.
  void skip_byte_order_mark();
  // Finds first_nul_ in the unread bytes.
  void find_first_nul();

  int fd_ = -1;                      // regular file being read in blocks, or -1
  const char* text_ = nullptr;       // unread bytes: in block_ or in a kept copy
  std::size_t left_ = 0;             // number of unread bytes at text_
  bool at_end_ = true;               // nothing more to read behind text_
  const char* first_nul_ = nullptr;  // the first NUL in the unread bytes, or their end
  char* block_ = nullptr;            // block buffer of a regular file

  ReadingPosition* stacked_ = nullptr;  // the position stack_on_top() changed, until closed
  int32_t saved_line_num_ = 0;          // line number of the reader below
  const char* saved_name_ = nullptr;
  ExpandedFrom saved_expanded_from_;  // an include on a line of a macro expansion
};
