// directives/directives.cpp: do_pseudo, the prologue every directive shares and the
// directives that lay out data, move the location counter, set options and start pages.
#include "directives/directives.hpp"

#include <cstdint>
#include <cstring>
#include <optional>

#include "diagnostics.hpp"
#include "directives/alignment.hpp"
#include "directives/as09_data.hpp"
#include "directives/assertions.hpp"
#include "directives/binary_include.hpp"
#include "directives/directive_table.hpp"
#include "directives/free_space.hpp"
#include "directives/rom_directives.hpp"
#include "m6809/as09_optimiser.hpp"
#include "m6809/encoder.hpp"
#include "m6809/registers.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "scanning.hpp"
#include "source_syntax.hpp"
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
    // keyword  flag                         value
    {"l",       &Options::listing,           1},
    {"nol",     &Options::listing,           0},
    {"c",       &Options::cycles,            1},
    {"noc",     &Options::cycles,            0},
    {"contc",   &Options::cycles,            1},
    {"s",       &Options::symbols,           1},
    {"cre",     &Options::xref,              1},
    {"bin",     &Options::raw_bytes,         1},
    {"s19",     &Options::srecords,          1},
    {"mex",     &Options::macro_expansions,  1},
    {"nomex",   &Options::macro_expansions,  0},
    // clang-format on
};

// rmb: the reserved bytes keep what the image holds there (ROM content or erased bytes).
void reserve(const char*& at) {
  const auto count = static_cast<uint32_t>(read_count(at));
  move_location(output_run(),
                static_cast<int32_t>(static_cast<uint32_t>(output_run().emitter.pc) + count));
}

// org: the listing shows the new location.
void origin(const char*& at) {
  const int32_t address = eval(symbols_run(), at).value;
  set_line_address(output_run(), address);
  move_location(output_run(), address);
}

// code, data and bss: like org, the listing shows the location the segment continues at.
void segment(Segment chosen) {
  switch_segment(output_run(), chosen);
  set_line_address(output_run(), output_run().emitter.pc);
}

// Emits the bytes between the delimiter at at and the same character closing them, without
// escapes, and steps over both; false after reporting missing when no closing one follows.
bool emit_delimited(const char*& at, const char* missing) {
  const char delimiter = *at++;
  while (*at != '\0' && *at != delimiter) emit(output_run(), static_cast<unsigned char>(*at++));
  if (*at != delimiter) {
    error(this_run(), "%s", missing);
    return false;
  }
  ++at;
  return true;
}

// Runs item on each item of a comma-separated list, blanks before an item skipped.
template <typename Item>
void for_each_item(const char*& at, Item item) {
  for (;;) {
    at = skip_white(at);
    item();
    if (*at != ',') return;
    ++at;
  }
}

// fcb, db and the bytes after fcc's text: expressions of one byte each, and quoted strings.
// An empty item evaluates to 0, so ",," and a trailing comma emit zeros. In the as09 syntax the
// strings of db and fcc go through the character map, those of fcb do not.
void byte_list(const char*& at, bool mapped) {
  const bool as09 = as09_syntax();
  for_each_item(at, [&at, as09, mapped] {
    if (as09 && is_as09_string_item(at)) {
      emit_as09_string(at, mapped);
      return;
    }
    if (!as09 && starts_quoted_string(at)) {
      emit_delimited(at, "Missing closing quote");
      return;
    }
    const Value item = eval(symbols_run(), at);
    if (item.value > BYTE_MAX) {
      if (item.size != SizeChoice::byte) warn(this_run(), "Value truncated");
      emit(output_run(), item.value & BYTE_MAX);
    } else {
      emit(output_run(), item.value);
    }
  });
}

// fdb, dw and fcw: expressions of one word each, high byte first.
void word_list(const char*& at) {
  for_each_item(at, [&at] { emit_word(output_run(), eval(symbols_run(), at).value); });
}

// fcc: the first character is the delimiter; any character may serve. A comma after the
// closing delimiter brings a byte list ("HI",$80: the last byte a Vectrex string needs).
// In the as09 syntax the text is quoted with ' or " and takes escapes.
void constant_chars(const char*& at) {
  if (*at == '\0') return;
  if (as09_syntax()) {
    if (*at != '"' && *at != '\'') {
      error(this_run(), "fcc needs a quoted string");
      at += std::strlen(at);
      return;
    }
    emit_as09_string(at, true);
  } else if (!emit_delimited(at, "Missing Delimiter")) {
    return;
  }
  if (*at == ',') byte_list(++at, true);
}

// bsz, zmb and fill: value emitted count times. More bytes than the address space holds
// would only wrap round and overwrite themselves (and take minutes), so that is refused too.
void repeat(int32_t value, int32_t count) {
  if (count < 0) {
    error(this_run(), "Negative count");
    return;
  }
  if (count > IMAGE_SIZE) {
    error(this_run(), "Count too large");
    return;
  }
  for (; count > 0; --count) emit(output_run(), value);
}

void zero_bytes(const char*& at) { repeat(0, read_count(at)); }

void fill(const char*& at) {
  const int32_t value = eval(symbols_run(), at).value;
  if (*at != ',') {
    error(this_run(), "Bad fill");
    return;
  }
  at = skip_white(at + 1);
  repeat(value, read_count(at));
}

void option(const char*& at) {
  show_address(output_run(), false);
  // A bare opt is as09's optimiser switch.
  if (*at == '\0' && as09_syntax()) {
    set_optimiser(m6809_run(), true);
    return;
  }
  for (const OptKeyword& k : OPT_KEYWORDS) {
    if (head(at, k.keyword)) {
      this_run().options.*k.flag = k.value;
      at += std::strlen(k.keyword);
      return;
    }
  }
  error(this_run(), "Unrecognized OPT %s", at);
}

// setdp (also spelled direct): the page the DP register is assumed to hold from here on: a
// page (0-255), a page's address ($D000 for $D0), or -1 for none, so that no operand takes the
// direct form. Both passes must choose the same operand sizes, so the value must be known in
// pass 1.
void direct_page_directive(const char*& at) {
  show_address(output_run(), false);
  const Value page = eval(symbols_run(), at);
  if (page.forward()) {
    error(this_run(), "Direct page must be known in pass 1");
    return;
  }
  constexpr int32_t NO_PAGE = -1;
  constexpr int32_t DP_PAGE_SIZE = BYTE_MAX + 1;
  if (page.value == NO_PAGE || (page.value >= 0 && page.value <= BYTE_MAX)) {
    assume_direct_page(m6809_run(), page.value);
  } else if (page.value > 0 && page.value < IMAGE_SIZE && page.value % DP_PAGE_SIZE == 0) {
    assume_direct_page(m6809_run(), page.value / DP_PAGE_SIZE);
  } else {
    error(this_run(), "Direct page must be 0-255, not %d", page.value);
  }
}

// end [address]: the address (a program's entry point) is read and left unused; lines after
// end are still assembled.
void end_directive(const char*& at) {
  show_address(output_run(), false);
  if (as09_syntax() && head(at, "struct")) {
    error(this_run(), "end struct without struct");
    at += std::strlen(at);
    return;
  }
  if (*at != '\0' && *at != ';') eval(symbols_run(), at);
}

// align [n]: zero bytes up to the next multiple of n (2 when no n is given).
void align(const char*& at) {
  if (!align_outside_block()) {
    at += std::strlen(at);
    return;
  }
  if (const std::optional<uint32_t> padding = read_alignment_padding(at, output_run().emitter.pc))
    repeat(0, static_cast<int32_t>(*padding));
}

// The header takes the place of the page line itself, which is never listed. It names the
// file being read, an included one included.
void page(const char*& at) {
  show_address(output_run(), false);
  // as09's page n (a new page unless n lines fit) is read; every page line starts a page.
  if (as09_syntax() && *at != '\0') eval(symbols_run(), at);
  mark_page_directive(output_run());
  if (this_run().pass != 2 || !this_run().options.listing) return;
  print_page_header(output_run());
}

// True, after reporting it, when the directive's operand holds no value at all. An empty item
// between commas ("fcb 1,,2") keeps its meaning, 0.
bool value_missing(const char* at) {
  if (!empty_operand(at)) return false;
  error(this_run(), "Missing operand");
  return true;
}

// The directives that need a value: without one, org would move to $0000 and fcb store a 0
// that nobody wrote.
bool needs_value(int code) {
  switch (code) {
    case DIR_FCB:
    case DIR_DB:
    case DIR_FDB:
    case DIR_ORG:
    case DIR_CRC:
    case DIR_LENGTH:
    case DIR_SETDP: return true;
    default: return false;
  }
}

// equ defines its label with the value, not with Pc; the listing shows the value. = and set
// do the same for a name that later lines may assign again.
void equate(const char*& at, std::string_view label, int code) {
  show_address(output_run(), true);
  if (label.empty()) {
    error(this_run(), code == DIR_SET ? "SET requires label" : "EQU requires label");
    return;
  }
  if (value_missing(at)) return;
  // The value moves with a block only when it is taken from a block's location.
  output_run().placement.statement_block = 0;
  const int32_t value = eval(symbols_run(), at).value;
  if (code == DIR_SET)
    assign(symbols_run(), label, value);
  else
    install(symbols_run(), label, value);
  set_line_address(output_run(), value);
}

}  // namespace

void do_pseudo(const char*& at, int code, std::string_view label) {
  if (code == DIR_EQU || code == DIR_SET) {
    equate(at, label, code);
    return;
  }
  // A block's label names its first address, known only once the block has begun.
  if (code == DIR_FREESPACE) {
    do_freespace(at, label);
    return;
  }
  // Every other directive's label names the location before the directive acts.
  if (!label.empty()) install(symbols_run(), label, output_run().emitter.pc);
  show_address(output_run(), true);
  if (needs_value(code) && value_missing(at)) return;
  switch (code) {
    // clang-format off
    // In the as09 syntax rmb is ds: zero bytes.
    case DIR_RMB:      as09_syntax() ? zero_bytes(at) : reserve(at); break;
    case DIR_FCB:      byte_list(at, false); break;
    case DIR_DB:       byte_list(at, true); break;
    case DIR_FDB:      word_list(at); break;
    case DIR_FCC:      constant_chars(at); break;
    // org and the segments end a block.
    case DIR_ORG:      end_block(output_run()); origin(at); break;
    case DIR_ZERO:     zero_bytes(at); break;
    case DIR_FILL:     fill(at); break;
    case DIR_OPT:      option(at); break;
    case DIR_PAGE:     page(at); break;
    case DIR_CRC:      do_crc(at); break;
    case DIR_NAME:
    case DIR_BASENAME: do_name(at); break;
    case DIR_PATCH:    do_patch(at); break;
    case DIR_LENGTH:   do_length(at); break;
    case DIR_NOP:      show_address(output_run(), false); break;
    case DIR_SETDP:    direct_page_directive(at); break;
    case DIR_ALIGN:    align(at); break;
    case DIR_TITLE:    show_address(output_run(), false); at += std::strlen(at); break;
    case DIR_LIST:     show_address(output_run(), false); resume_listing(output_run()); break;
    case DIR_NOLIST:   show_address(output_run(), false); suppress_listing(output_run()); break;
    case DIR_END:      end_directive(at); break;
    case DIR_ASSERT:   do_assert(at); break;
    case DIR_ERROR:    do_error(at); break;
    case DIR_WARNING:  do_warning(at); break;
    case DIR_INCBIN:   do_incbin(at); break;
    case DIR_CODE:     end_block(output_run()); segment(Segment::code); break;
    case DIR_DATA:     end_block(output_run()); segment(Segment::data); break;
    case DIR_BSS:      end_block(output_run()); segment(Segment::bss); break;
    case DIR_FREE:     do_free(at); break;
    case DIR_GROW:     do_grow(at); break;
    case DIR_CMAP:     do_cmap(at); break;
    case DIR_STRUCT:   begin_struct(at); break;
    case DIR_LABEL:    error(this_run(), "label stands only in a struct"); at += std::strlen(at); break;
    case DIR_NOOPT:    show_address(output_run(), false); set_optimiser(m6809_run(), false); break;
    default:           fatal("Pseudo error");
      // clang-format on
  }
}
