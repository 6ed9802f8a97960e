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

int32_t nolist_depth = 0;  // nolist lines not yet matched by a list line, this pass

constexpr char FORM_FEED = '\f';  // starts a listing page

// clang-format off
constexpr int32_t BYTES_PER_ROW = 6;       // byte slots on the first line and on each continuation
constexpr const char* EMPTY_ADDRESS = "    ";
constexpr const char* EMPTY_SLOT = "   ";
constexpr const char* EMPTY_CYCLES = "      ";  // as wide as "[%2d ] " for counts below 100
constexpr const char* CONTINUATION = "\n    ";
// clang-format on
constexpr const char HEX_DIGITS[] = "0123456789abcdef";
constexpr std::size_t STREAM_BUFFER_SIZE = 64 * 1024;

// Only one listing stream is open at a time, so one buffer serves every one of them.
char stream_buffer[STREAM_BUFFER_SIZE];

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
  Show_address = false;
  Line_is_page_directive = false;
}

void end_listing_line() {
  if (Pass == 2 && g_options.listing && !Line_is_page_directive && nolist_depth == 0 &&
      (Expanded_from.macro == nullptr || g_options.macro_expansions))
    print_line();
  clear_line_bytes();
  Cycles = 0;
}

void set_line_address(int32_t address) { Old_pc = address; }

void show_address(bool shown) { Show_address = shown; }

void mark_page_directive() { Line_is_page_directive = true; }

void set_cycles(int32_t cycles) { Cycles = cycles; }

void add_cycles(int32_t cycles) { Cycles += cycles; }

void forget_listing_stream() { Lstfil = nullptr; }

void suppress_listing() { ++nolist_depth; }

void resume_listing() {
  if (nolist_depth > 0) --nolist_depth;
}

void start_listing_pass() { nolist_depth = 0; }

void reset_listing() {
  nolist_depth = 0;
  Lstfil = nullptr;
  Old_pc = 0;
  Show_address = Line_is_page_directive = false;
  Cycles = 0;
  Page_num = 2;
}

void buffer_listing(FILE* stream) {
  std::setvbuf(stream, stream_buffer, _IOFBF, sizeof stream_buffer);
}

FILE* listing_stream() {
  // The listing may be switched on by opt in pass 2 although no file was opened between
  // the passes: it is created at that moment, never written while closed.
  if (Lstfil == nullptr) {
    refuse_input_as_output(Lst_name);
    Lstfil = stage_open(Lst_name, StagedKind::report);
    if (Lstfil == nullptr) creation_failed("Can't create list file", Lst_name);
    buffer_listing(Lstfil);
  }
  return Lstfil;
}

void print_page_header() {
  const char* name = source_name();
  std::fprintf(listing_stream(), "%c%-10s%35spage %3d\n", FORM_FEED, name != nullptr ? name : "",
               "", Page_num);
  ++Page_num;
}

void print_line() {
  if (!g_options.listing) return;
  FILE* out = listing_stream();
  EntryBuffer entry;

  entry.put_decimal(Line_num, 4, '0');
  entry.put(" ", 1);
  if (P_total != 0 || Show_address)
    entry.put_hex4(static_cast<uint32_t>(Old_pc));
  else
    entry.put(EMPTY_ADDRESS);

  const int32_t listed = P_total < P_BYTES_MAX ? P_total : P_BYTES_MAX;
  for (int32_t i = 0; i < BYTES_PER_ROW; ++i) {
    if (i < listed)
      entry.put_byte(P_bytes[i]);
    else
      entry.put(EMPTY_SLOT);
  }
  entry.put("  ");

  if (g_options.cycles) {
    if (Cycles != 0) {
      entry.put("[", 1);
      entry.put_decimal(Cycles, 2, ' ');
      entry.put(" ] ", 3);
    } else {
      entry.put(EMPTY_CYCLES);
    }
  }

  // The line reader ends every line with exactly one line feed; the entry puts its own.
  std::size_t length = std::strlen(Line);
  if (length > 0 && Line[length - 1] == '\n') --length;
  if (Expanded_from.macro != nullptr) entry.put(">", 1);
  entry.put(Line, length);

  for (int32_t i = BYTES_PER_ROW; i < listed; ++i) {
    if (i % BYTES_PER_ROW == 0) entry.put(CONTINUATION);
    entry.put_byte(P_bytes[i]);
  }
  entry.put("\n");
  entry.write_to(out);
}
