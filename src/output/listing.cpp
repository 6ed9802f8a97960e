// output/listing.cpp: the listing writer and the listing stream it writes to.
// An entry is: line number, address, six byte slots, optional cycle count, the source text,
// then the seventh byte on in continuation lines of six. At most P_BYTES_MAX bytes are listed.
#include "output/listing.hpp"

#include <cstdint>
#include <cstring>

#include "driver/diagnostics.hpp"
#include "driver/output_files.hpp"
#include "state.hpp"

namespace {

constexpr int32_t BYTES_PER_ROW = 6;       // byte slots on the first line and on each continuation
constexpr const char* EMPTY_ADDRESS = "    ";
constexpr const char* EMPTY_SLOT = "   ";
constexpr const char* EMPTY_CYCLES = "      ";  // as wide as "[%2d ] " for counts below 100

void put_byte(FILE* out, int32_t value) {
  std::fprintf(out, " %02x", static_cast<unsigned>(value) & 0xFFu);
}

}  // namespace

FILE* listing_stream() {
  // The listing may be switched on by opt in pass 2 although no file was opened between
  // the passes: it is created at that moment, never written while closed.
  if (Lstfil == nullptr) {
    refuse_input_as_output(Lst_name);
    Lstfil = std::fopen(Lst_name.c_str(), "w");
    if (Lstfil == nullptr) fatal("Can't create list file");
  }
  return Lstfil;
}

void print_line() {
  if (!Lflag) return;
  FILE* out = listing_stream();

  std::fprintf(out, "%04d ", Line_num);
  if (P_total != 0 || P_force)
    std::fprintf(out, "%04x", static_cast<unsigned>(Old_pc));
  else
    std::fputs(EMPTY_ADDRESS, out);

  const int32_t listed = P_total < P_BYTES_MAX ? P_total : P_BYTES_MAX;
  for (int32_t i = 0; i < BYTES_PER_ROW; ++i) {
    if (i < listed)
      put_byte(out, P_bytes[i]);
    else
      std::fputs(EMPTY_SLOT, out);
  }
  std::fputs("  ", out);

  if (Cflag) {
    if (Cycles != 0)
      std::fprintf(out, "[%2d ] ", Cycles);
    else
      std::fputs(EMPTY_CYCLES, out);
  }

  // The line reader ends every line with exactly one line feed; the entry puts its own.
  std::size_t length = std::strlen(Line);
  if (length > 0 && Line[length - 1] == '\n') --length;
  std::fwrite(Line, 1, length, out);

  for (int32_t i = BYTES_PER_ROW; i < listed; ++i) {
    if (i % BYTES_PER_ROW == 0) std::fputs("\n    ", out);
    put_byte(out, P_bytes[i]);
  }
  std::fputc('\n', out);
}
