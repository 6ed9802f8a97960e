// directives/directives.cpp: do_pseudo, the prologue every directive shares and the
// directives that lay out data, move the location counter, set options and start pages.
#include "directives/directives.hpp"

#include <cstdint>
#include <cstring>

#include "diagnostics.hpp"
#include "directives/directive_table.hpp"
#include "directives/rom_directives.hpp"
#include "m6809/encoder.hpp"
#include "m6809/registers.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "scanning.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/symbol_table.hpp"

namespace {

constexpr int32_t BYTE_MAX = 0xFF;  // fcb warns above this unless the value was forced with '<'

// One keyword of opt: the first whose text stands at the operand sets its flag.
struct OptKeyword {
  const char* keyword;
  bool Options::*flag;
  bool value;
};

// Tried in this order against the start of the operand; a keyword must be followed by a
// delimiter, so "s19" is not taken for "s".
constexpr OptKeyword OPT_KEYWORDS[] = {
    // clang-format off
    // keyword  flag                 value
    {"l",     &Options::listing,   1},
    {"nol",   &Options::listing,   0},
    {"c",     &Options::cycles,    1},
    {"noc",   &Options::cycles,    0},
    {"contc", &Options::cycles,    1},
    {"s",     &Options::symbols,   1},
    {"cre",   &Options::xref,      1},
    {"bin",   &Options::raw_bytes, 1},
    {"s19",   &Options::srecords,  1},
    // clang-format on
};

// rmb: the reserved bytes keep what the image holds there (ROM content or erased bytes).
void reserve(const char*& at) {
  const auto count = static_cast<uint32_t>(eval(at).value);
  move_location(static_cast<int32_t>(static_cast<uint32_t>(Pc) + count));
}

// org: the listing shows the new location.
void origin(const char*& at) {
  const int32_t address = eval(at).value;
  set_line_address(address);
  move_location(address);
}

// code, data and bss: like org, the listing shows the location the segment continues at.
void segment(Segment chosen) {
  switch_segment(chosen);
  set_line_address(Pc);
}

// fcb and fdb: a comma-separated list of expressions, one byte or one word each.
// An empty item evaluates to 0, so ",," and a trailing comma emit zeros.
void data_list(const char*& at, int code) {
  for (;;) {
    at = skip_white(at);
    const Value item = eval(at);
    if (code == DIR_FDB) {
      eword(item.value);
    } else if (item.value > BYTE_MAX) {
      if (item.size != SizeChoice::byte) warn("Value truncated");
      emit(item.value & BYTE_MAX);
    } else {
      emit(item.value);
    }
    if (*at != ',') return;
    ++at;
  }
}

// fcc: the first character is the delimiter; any character may serve.
void constant_chars(const char*& at) {
  if (*at == '\0') return;
  const char delimiter = *at++;
  while (*at != '\0' && *at != delimiter) emit(static_cast<unsigned char>(*at++));
  if (*at == delimiter)
    ++at;
  else
    error("Missing Delimiter");
}

// bsz, zmb and fill: value emitted count times. More bytes than the address space holds
// would only wrap round and overwrite themselves (and take minutes), so that is refused too.
void repeat(int32_t value, int32_t count) {
  if (count < 0) {
    error("Negative count");
    return;
  }
  if (count > IMAGE_SIZE) {
    error("Count too large");
    return;
  }
  for (; count > 0; --count) emit(value);
}

void zero_bytes(const char*& at) { repeat(0, eval(at).value); }

void fill(const char*& at) {
  const int32_t value = eval(at).value;
  if (*at != ',') {
    error("Bad fill");
    return;
  }
  at = skip_white(at + 1);
  repeat(value, eval(at).value);
}

void option(const char*& at) {
  show_address(false);
  for (const OptKeyword& k : OPT_KEYWORDS) {
    if (head(at, k.keyword)) {
      g_options.*k.flag = k.value;
      at += std::strlen(k.keyword);
      return;
    }
  }
  error("Unrecognized OPT %s", at);
}

// setdp (also spelled direct): the page the DP register is assumed to hold from here on. Both
// passes must choose the same operand sizes, so the value must be known in pass 1.
void direct_page_directive(const char*& at) {
  show_address(false);
  const Value page = eval(at);
  if (page.forward()) {
    error("Direct page must be known in pass 1");
    return;
  }
  if (page.value < 0 || page.value > BYTE_MAX) {
    error("Direct page must be 0-255, not %d", page.value);
    return;
  }
  assume_direct_page(page.value);
}

// The header takes the place of the page line itself, which is never listed. It names the
// file being read, an included one included.
void page() {
  show_address(false);
  mark_page_directive();
  if (Pass != 2 || !g_options.listing) return;
  print_page_header();
}

// equ defines its label with the value, not with Pc; the listing shows the value.
void equate(const char*& at, std::string_view label) {
  show_address(true);
  if (label.empty()) {
    error("EQU requires label");
    return;
  }
  const int32_t value = eval(at).value;
  install(label, value);
  set_line_address(value);
}

}  // namespace

void do_pseudo(const char*& at, int code, std::string_view label) {
  if (code == DIR_EQU) {
    equate(at, label);
    return;
  }
  // Every other directive's label names the location before the directive acts.
  if (!label.empty()) install(label, Pc);
  show_address(true);
  switch (code) {
    // clang-format off
    case DIR_RMB:      reserve(at); break;
    case DIR_FCB:
    case DIR_FDB:      data_list(at, code); break;
    case DIR_FCC:      constant_chars(at); break;
    case DIR_ORG:      origin(at); break;
    case DIR_ZERO:     zero_bytes(at); break;
    case DIR_FILL:     fill(at); break;
    case DIR_OPT:      option(at); break;
    case DIR_PAGE:     page(); break;
    case DIR_CRC:      do_crc(at); break;
    case DIR_NAME:
    case DIR_BASENAME: do_name(at); break;
    case DIR_PATCH:    do_patch(at); break;
    case DIR_LENGTH:   do_length(at); break;
    case DIR_NOP:      show_address(false); break;
    case DIR_SETDP:    direct_page_directive(at); break;
    case DIR_CODE:     segment(Segment::code); break;
    case DIR_DATA:     segment(Segment::data); break;
    case DIR_BSS:      segment(Segment::bss); break;
    default:           fatal("Pseudo error");
      // clang-format on
  }
}
