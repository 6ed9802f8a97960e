// front/source_reader.cpp: block reading of patch sources and the copies of those read once.
// A piece ends after the first LF or at the size limit, wherever the blocks happen to end.
#include "front/source_reader.hpp"

#include <cerrno>
#include <cstring>

#include "diagnostics.hpp"
#include "front/front_state.hpp"
#include "platform/descriptor_io.hpp"
#include "platform/input_files.hpp"
#include "run_state.hpp"
#include "scanning.hpp"

namespace {

constexpr std::size_t BLOCK_SIZE = std::size_t{64} << 10;  // one read of a regular file
constexpr std::size_t COPY_STEP = std::size_t{1} << 20;    // growth of a copy while it is read
// Editors may begin a UTF-8 file with the encoded byte-order mark U+FEFF; it is never source.
constexpr char UTF8_BOM[] = {'\xEF', '\xBB', '\xBF'};
static_assert(SOURCE_COPY_MAX == std::size_t{64} << 20, "the message below names 64 MiB");

// Reads all of fd into text; one byte more than SOURCE_COPY_MAX is enough to know it is too big.
// A read error ends the text there, as it would end the source.
void read_whole(int fd, std::string& text, const std::string& path) {
  text.clear();
  while (text.size() <= SOURCE_COPY_MAX) {
    const std::size_t had = text.size();
    text.resize(std::min(had + COPY_STEP, SOURCE_COPY_MAX + 1));
    const std::ptrdiff_t got = read_some(fd, text.data() + had, text.size() - had);
    text.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got <= 0) return;
  }
  close_descriptor(fd);
  fatal("Patch source \"%s\" is not a regular file and holds more than 64 MiB", path.c_str());
}

}  // namespace

bool SourceReader::open(FrontRun& run, int32_t k, const std::string& path) {
  close();
  const auto copy = run.source_copies.find(k);
  if (copy == run.source_copies.end()) {
    const int fd = open_input(path_in_run(run, path));
    if (fd < 0) return false;
    InputKind kind = InputKind::other;
    if (!input_kind(fd, kind)) {
      const int cause = errno;
      close_descriptor(fd);
      errno = cause;
      return false;
    }
    if (kind == InputKind::folder) {
      close_descriptor(fd);
      errno = EISDIR;
      return false;
    }
    if (kind == InputKind::regular) {
      fd_ = fd;
      block_ = new char[BLOCK_SIZE];
      text_ = block_;
      left_ = 0;
      at_end_ = false;
      refill();
      skip_byte_order_mark();
      return true;
    }
    // A pipe, FIFO or device gives its text only once: keep it for the other pass.
    std::string& kept = run.source_copies[k];
    read_whole(fd, kept, path);
    close_descriptor(fd);
    text_ = kept.data();
    left_ = kept.size();
  } else {
    text_ = copy->second.data();
    left_ = copy->second.size();
  }
  at_end_ = true;
  skip_byte_order_mark();
  find_first_nul();
  return true;
}

void SourceReader::skip_byte_order_mark() {
  if (left_ >= sizeof UTF8_BOM && std::memcmp(text_, UTF8_BOM, sizeof UTF8_BOM) == 0) {
    text_ += sizeof UTF8_BOM;
    left_ -= sizeof UTF8_BOM;
  }
}

void SourceReader::refill() {
  if (left_ > 0 && text_ != block_) std::memmove(block_, text_, left_);
  text_ = block_;
  while (left_ < BLOCK_SIZE) {
    const std::ptrdiff_t got = read_some(fd_, block_ + left_, BLOCK_SIZE - left_);
    if (got <= 0) {  // a read error ends the source like its end
      at_end_ = true;
      break;
    }
    left_ += static_cast<std::size_t>(got);
  }
  find_first_nul();
}

std::size_t SourceReader::next_piece(char* line, std::size_t max) {
  std::size_t text_length = 0;
  return next_piece(line, max, text_length);
}

std::size_t SourceReader::next_piece(char* line, std::size_t max, std::size_t& text_length) {
  if (left_ < max && !at_end_) refill();
  std::size_t count = left_ < max ? left_ : max;
  if (count == 0) return 0;
  if (const void* lf = std::memchr(text_, '\n', count))
    count = static_cast<std::size_t>(static_cast<const char*>(lf) - text_) + 1;
  copy_short({line, max + 1}, {text_, left_}, count);  // line holds max characters and a NUL
  const bool reaches_nul = text_ + count > first_nul_;
  text_ += count;
  left_ -= count;
  // Sources hold NUL bytes rarely: only a piece that reaches the first one is measured, and
  // the next one is then looked for behind it.
  if (!reaches_nul) {
    text_length = count;
    return count;
  }
  text_length = ::strnlen(line, count);
  find_first_nul();
  return count;
}

void SourceReader::find_first_nul() {
  const void* nul = std::memchr(text_, '\0', left_);
  first_nul_ = nul != nullptr ? static_cast<const char*>(nul) : text_ + left_;
}

void SourceReader::close() {
  if (fd_ >= 0) close_descriptor(fd_);
  fd_ = -1;
  delete[] block_;
  block_ = nullptr;
  text_ = nullptr;
  left_ = 0;
  at_end_ = true;
  first_nul_ = nullptr;
  if (stacked_ != nullptr) {
    stacked_->line_number = saved_line_num_;
    stacked_->included_name = saved_name_;
    stacked_->expanded_from = saved_expanded_from_;
    stacked_ = nullptr;
  }
}

void SourceReader::stack_on_top(ReadingPosition& position, const char* name) {
  saved_line_num_ = position.line_number;
  saved_name_ = position.included_name;
  saved_expanded_from_ = position.expanded_from;
  position.expanded_from = {};
  stacked_ = &position;
  position.included_name = name;
  position.line_number = 0;
}
