// output/listing.cpp: the listing writer and the listing stream it writes to.
// An entry is: line number, address, six byte slots, optional cycle count, the source text,
// then the seventh byte on in continuation lines of six. At most LISTED_BYTES_MAX bytes are listed.
// A line of a macro expansion has '>' before its text and is left out under opt nomex.
#include "output/listing.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/output_paths.hpp"
#include "run_state.hpp"
#include "staged_file.hpp"

namespace {

constexpr char FORM_FEED = '\f';  // starts a listing page

// clang-format off
constexpr int32_t BYTES_PER_ROW = 6;       // byte slots on the first line and on each continuation
constexpr const char* EMPTY_ADDRESS = "    ";
constexpr const char* EMPTY_SLOT = "   ";
constexpr const char* EMPTY_CYCLES = "      ";  // as wide as "[%2d ] " for counts below 100
constexpr const char* CONTINUATION = "\n    ";
// clang-format on
constexpr const char HEX_DIGITS[] = "0123456789abcdef";

// An entry is built here and written with one call: number, address, slots, cycles, the
// source line, continuations. 64 bytes and a 255-character line fit with room to spare.
class EntryBuffer {
 public:
  void put(const char* text) { put(text, std::strlen(text)); }
  void put(const char* text, std::size_t length) {
    std::memcpy(text_ + length_, text, length);
    length_ += length;
  }
  // " %02x" of the low 8 bits of value.
  void put_byte(int32_t value) {
    const unsigned byte = static_cast<unsigned>(value) & 0xFFu;
    text_[length_++] = ' ';
    text_[length_++] = HEX_DIGITS[byte >> 4];
    text_[length_++] = HEX_DIGITS[byte & 0xFu];
  }
  // value in decimal, at least width characters, padded on the left with pad: "%04d" or "%2d".
  void put_decimal(int32_t value, int width, char pad) {
    if (value < 0) {
      put_format(pad == '0' ? "%0*d" : "%*d", width, value);
      return;
    }
    char digits[10];
    int count = 0;
    auto rest = static_cast<uint32_t>(value);
    do {
      digits[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    for (int i = count; i < width; ++i) text_[length_++] = pad;
    while (count > 0) text_[length_++] = digits[--count];
  }
  // "%04x" of value.
  void put_hex4(uint32_t value) {
    int count = 4;
    while (count < 8 && (value >> (4 * count)) != 0) ++count;
    while (count > 0) text_[length_++] = HEX_DIGITS[(value >> (4 * --count)) & 0xFu];
  }
  template <typename... Args>
  void put_format(const char* fmt, Args... args) {
    length_ += static_cast<std::size_t>(
        std::snprintf(text_ + length_, sizeof text_ - length_, fmt, args...));
  }
  void write_to(FILE* out) const { std::fwrite(text_, 1, length_, out); }

 private:
  char text_[1024];
  std::size_t length_ = 0;
};

}  // namespace

void begin_listing_line(OutputRun& run) {
  run.listing.address_shown = false;
  run.listing.page_line = false;
}

void end_listing_line(OutputRun& run) {
  if (run.pass == 2 && run.options.listing && !run.listing.page_line &&
      run.listing.nolist_depth == 0 &&
      (run.position.expanded_from.macro == nullptr || run.options.macro_expansions))
    print_line(run, listed_line(run));
  clear_line_bytes(run);
  run.listing.cycles = 0;
}

void set_line_address(OutputRun& run, int32_t address) { run.statement.address = address; }

void show_address(OutputRun& run, bool shown) { run.listing.address_shown = shown; }

void mark_page_directive(OutputRun& run) { run.listing.page_line = true; }

void set_cycles(OutputRun& run, int32_t cycles) { run.listing.cycles = cycles; }

void add_cycles(OutputRun& run, int32_t cycles) { run.listing.cycles += cycles; }

void forget_listing_stream(OutputRun& run) { run.files.listing = nullptr; }

void suppress_listing(OutputRun& run) { ++run.listing.nolist_depth; }

void resume_listing(OutputRun& run) {
  if (run.listing.nolist_depth > 0) --run.listing.nolist_depth;
}

void start_listing_pass(OutputRun& run, int /*pass*/) {
  run.listing.nolist_depth = 0;
  begin_listing_line(run);
}

void buffer_listing(OutputRun& run, FILE* stream) {
  std::setvbuf(stream, run.listing.stream_buffer, _IOFBF, sizeof run.listing.stream_buffer);
}

FILE* listing_stream(OutputRun& run) {
  // The listing may be switched on by opt in pass 2 although no file was opened between
  // the passes: it is created at that moment, never written while closed.
  if (run.files.listing == nullptr) {
    refuse_input_as_output(run, run.files.listing_name);
    run.files.listing =
        stage_open(run.staged, path_in_run(run, run.files.listing_name), StagedKind::report);
    if (run.files.listing == nullptr)
      creation_failed("Can't create list file", run.files.listing_name);
    buffer_listing(run, run.files.listing);
  }
  return run.files.listing;
}

void print_page_header(OutputRun& run) {
  const char* name = source_name(run);
  std::fprintf(listing_stream(run), "%c%-10s%35spage %3d\n", FORM_FEED, name != nullptr ? name : "",
               "", run.listing.next_page);
  ++run.listing.next_page;
}

ListedLine listed_line(const OutputRun& run) {
  const int32_t count = run.emitter.listed.count;
  return {run.statement.address, count != 0 || run.listing.address_shown, run.emitter.listed.bytes,
          count < LISTED_BYTES_MAX ? count : LISTED_BYTES_MAX, run.listing.cycles};
}

void print_line(OutputRun& run, const ListedLine& line) {
  if (!run.options.listing) return;
  FILE* out = listing_stream(run);
  EntryBuffer entry;

  entry.put_decimal(run.position.line_number, 4, '0');
  entry.put(" ", 1);
  if (line.address_shown)
    entry.put_hex4(static_cast<uint32_t>(line.address));
  else
    entry.put(EMPTY_ADDRESS);

  const int32_t listed = line.count;
  for (int32_t i = 0; i < BYTES_PER_ROW; ++i) {
    if (i < listed)
      entry.put_byte(line.bytes[i]);
    else
      entry.put(EMPTY_SLOT);
  }
  entry.put("  ");

  if (run.options.cycles) {
    if (line.cycles != 0) {
      entry.put("[", 1);
      entry.put_decimal(line.cycles, 2, ' ');
      entry.put(" ] ", 3);
    } else {
      entry.put(EMPTY_CYCLES);
    }
  }

  // The line reader ends every line with exactly one line feed; the entry puts its own.
  std::size_t length = std::strlen(run.position.line);
  if (length > 0 && run.position.line[length - 1] == '\n') --length;
  if (run.position.expanded_from.macro != nullptr) entry.put(">", 1);
  entry.put(run.position.line, length);

  for (int32_t i = BYTES_PER_ROW; i < listed; ++i) {
    if (i % BYTES_PER_ROW == 0) entry.put(CONTINUATION);
    entry.put_byte(line.bytes[i]);
  }
  entry.put("\n");
  entry.write_to(out);
}
