// output/listing.cpp: the listing writer and the listing stream it writes to.
// An entry is: line number, address, six byte slots, optional cycle count, the source text,
// then the seventh byte on in continuation lines of six. At most P_BYTES_MAX bytes are listed.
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

void begin_listing_line() {
  output_run().listing.address_shown = false;
  output_run().listing.page_line = false;
}

void end_listing_line() {
  if (this_run().pass == 2 && this_run().options.listing && !output_run().listing.page_line &&
      output_run().listing.nolist_depth == 0 &&
      (this_run().position.expanded_from.macro == nullptr || this_run().options.macro_expansions))
    print_line(listed_line());
  clear_line_bytes();
  output_run().listing.cycles = 0;
}

void set_line_address(int32_t address) { this_run().statement.address = address; }

void show_address(bool shown) { output_run().listing.address_shown = shown; }

void mark_page_directive() { output_run().listing.page_line = true; }

void set_cycles(int32_t cycles) { output_run().listing.cycles = cycles; }

void add_cycles(int32_t cycles) { output_run().listing.cycles += cycles; }

void forget_listing_stream() { this_run().files.listing = nullptr; }

void suppress_listing() { ++output_run().listing.nolist_depth; }

void resume_listing() {
  if (output_run().listing.nolist_depth > 0) --output_run().listing.nolist_depth;
}

void start_listing_pass(int /*pass*/) {
  output_run().listing.nolist_depth = 0;
  begin_listing_line();
}

void buffer_listing(FILE* stream) {
  std::setvbuf(stream, output_run().listing.stream_buffer, _IOFBF,
               sizeof output_run().listing.stream_buffer);
}

FILE* listing_stream() {
  // The listing may be switched on by opt in pass 2 although no file was opened between
  // the passes: it is created at that moment, never written while closed.
  if (this_run().files.listing == nullptr) {
    refuse_input_as_output(this_run().files.listing_name);
    this_run().files.listing =
        stage_open(this_run().staged, path_in_run(this_run(), this_run().files.listing_name),
                   StagedKind::report);
    if (this_run().files.listing == nullptr)
      creation_failed("Can't create list file", this_run().files.listing_name);
    buffer_listing(this_run().files.listing);
  }
  return this_run().files.listing;
}

void print_page_header() {
  const char* name = source_name(this_run());
  std::fprintf(listing_stream(), "%c%-10s%35spage %3d\n", FORM_FEED, name != nullptr ? name : "",
               "", output_run().listing.next_page);
  ++output_run().listing.next_page;
}

ListedLine listed_line() {
  const OutputRun& run = output_run();
  const int32_t count = run.emitter.listed.count;
  return {run.statement.address, count != 0 || run.listing.address_shown, run.emitter.listed.bytes,
          count < LISTED_BYTES_MAX ? count : LISTED_BYTES_MAX, run.listing.cycles};
}

void print_line(const ListedLine& line) {
  if (!this_run().options.listing) return;
  FILE* out = listing_stream();
  EntryBuffer entry;

  entry.put_decimal(this_run().position.line_number, 4, '0');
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

  if (this_run().options.cycles) {
    if (line.cycles != 0) {
      entry.put("[", 1);
      entry.put_decimal(line.cycles, 2, ' ');
      entry.put(" ] ", 3);
    } else {
      entry.put(EMPTY_CYCLES);
    }
  }

  // The line reader ends every line with exactly one line feed; the entry puts its own.
  std::size_t length = std::strlen(this_run().position.line);
  if (length > 0 && this_run().position.line[length - 1] == '\n') --length;
  if (this_run().position.expanded_from.macro != nullptr) entry.put(">", 1);
  entry.put(this_run().position.line, length);

  for (int32_t i = BYTES_PER_ROW; i < listed; ++i) {
    if (i % BYTES_PER_ROW == 0) entry.put(CONTINUATION);
    entry.put_byte(line.bytes[i]);
  }
  entry.put("\n");
  entry.write_to(out);
}
