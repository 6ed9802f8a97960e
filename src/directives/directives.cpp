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
void reserve(DirectivesRun& run, const char*& at) {
  const auto count = static_cast<uint32_t>(read_count(run, at));
  move_location(run, static_cast<int32_t>(static_cast<uint32_t>(run.emitter.pc) + count));
}

// org: the listing shows the new location.
void origin(DirectivesRun& run, const char*& at) {
  const int32_t address = eval(run, at).value;
  set_line_address(run, address);
  move_location(run, address);
}

// code, data and bss: like org, the listing shows the location the segment continues at.
void segment(DirectivesRun& run, Segment chosen) {
  switch_segment(run, chosen);
  set_line_address(run, run.emitter.pc);
}

// Emits the bytes between the delimiter at at and the same character closing them, without
// escapes, and steps over both; false after reporting missing when no closing one follows.
bool emit_delimited(DirectivesRun& run, const char*& at, const char* missing) {
  const char delimiter = *at++;
  while (*at != '\0' && *at != delimiter) emit(run, static_cast<unsigned char>(*at++));
  if (*at != delimiter) {
    error(run, "%s", missing);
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
void byte_list(DirectivesRun& run, const char*& at, bool mapped) {
  const bool quoted = line_rules(run).strings == StringReader::quoted;
  for_each_item(at, [&run, &at, quoted, mapped] {
    if (quoted && is_as09_string_item(at)) {
      emit_as09_string(run, at, mapped);
      return;
    }
    if (!quoted && starts_quoted_string(at)) {
      emit_delimited(run, at, "Missing closing quote");
      return;
    }
    const Value item = eval(run, at);
    if (item.value > BYTE_MAX) {
      if (item.size != SizeChoice::byte) warn(run, "Value truncated");
      emit(run, item.value & BYTE_MAX);
    } else {
      emit(run, item.value);
    }
  });
}

// fdb, dw and fcw: expressions of one word each, high byte first.
void word_list(DirectivesRun& run, const char*& at) {
  for_each_item(at, [&run, &at] { emit_word(run, eval(run, at).value); });
}

// fcc: the first character is the delimiter; any character may serve. A comma after the
// closing delimiter brings a byte list ("HI",$80: the last byte a Vectrex string needs).
// In the as09 syntax the text is quoted with ' or " and takes escapes.
void constant_chars(DirectivesRun& run, const char*& at) {
  if (*at == '\0') return;
  if (line_rules(run).strings == StringReader::quoted) {
    if (*at != '"' && *at != '\'') {
      error(run, "fcc needs a quoted string");
      at += std::strlen(at);
      return;
    }
    emit_as09_string(run, at, true);
  } else if (!emit_delimited(run, at, "Missing Delimiter")) {
    return;
  }
  if (*at == ',') byte_list(run, ++at, true);
}

// bsz, zmb and fill: value emitted count times. More bytes than the address space holds
// would only wrap round and overwrite themselves (and take minutes), so that is refused too.
void repeat(DirectivesRun& run, int32_t value, int32_t count) {
  if (count < 0) {
    error(run, "Negative count");
    return;
  }
  if (count > IMAGE_SIZE) {
    error(run, "Count too large");
    return;
  }
  for (; count > 0; --count) emit(run, value);
}

void zero_bytes(DirectivesRun& run, const char*& at) { repeat(run, 0, read_count(run, at)); }

void fill(DirectivesRun& run, const char*& at) {
  const int32_t value = eval(run, at).value;
  if (*at != ',') {
    error(run, "Bad fill");
    return;
  }
  at = skip_white(at + 1);
  repeat(run, value, read_count(run, at));
}

void option(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  // A bare opt is as09's optimiser switch.
  if (*at == '\0' && line_rules(run).optimiser) {
    set_optimiser(run, true);
    return;
  }
  for (const OptKeyword& k : OPT_KEYWORDS) {
    if (head(at, k.keyword)) {
      run.options.*k.flag = k.value;
      at += std::strlen(k.keyword);
      return;
    }
  }
  error(run, "Unrecognized OPT %s", at);
}

// setdp (also spelled direct): the page the DP register is assumed to hold from here on: a
// page (0-255), a page's address ($D000 for $D0), or -1 for none, so that no operand takes the
// direct form. Both passes must choose the same operand sizes, so the value must be known in
// pass 1.
void direct_page_directive(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  const Value page = eval(run, at);
  if (page.forward()) {
    error(run, "Direct page must be known in pass 1");
    return;
  }
  constexpr int32_t NO_PAGE = -1;
  constexpr int32_t DP_PAGE_SIZE = BYTE_MAX + 1;
  if (page.value == NO_PAGE || (page.value >= 0 && page.value <= BYTE_MAX)) {
    assume_direct_page(run, page.value);
  } else if (page.value > 0 && page.value < IMAGE_SIZE && page.value % DP_PAGE_SIZE == 0) {
    assume_direct_page(run, page.value / DP_PAGE_SIZE);
  } else {
    error(run, "Direct page must be 0-255, not %d", page.value);
  }
}

// end [address]: the address (a program's entry point) is read and left unused; lines after
// end are still assembled.
void end_directive(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  if (line_rules(run).structs && head(at, "struct")) {
    error(run, "end struct without struct");
    at += std::strlen(at);
    return;
  }
  if (*at != '\0' && *at != ';') eval(run, at);
}

// align [n]: zero bytes up to the next multiple of n (2 when no n is given).
void align(DirectivesRun& run, const char*& at) {
  if (!align_outside_block(run)) {
    at += std::strlen(at);
    return;
  }
  if (const std::optional<uint32_t> padding = read_alignment_padding(run, at, run.emitter.pc))
    repeat(run, 0, static_cast<int32_t>(*padding));
}

// The header takes the place of the page line itself, which is never listed. It names the
// file being read, an included one included.
void page(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  // as09's page n (a new page unless n lines fit) is read; every page line starts a page.
  if (line_rules(run).page_takes_count && *at != '\0') eval(run, at);
  mark_page_directive(run);
  if (run.pass != 2 || !run.options.listing) return;
  print_page_header(run);
}

// True, after reporting it, when the directive's operand holds no value at all. An empty item
// between commas ("fcb 1,,2") keeps its meaning, 0.
bool value_missing(DirectivesRun& run, const char* at) {
  if (!empty_operand(at)) return false;
  error(run, "Missing operand");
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

// equ defines its label with the value, not with the location counter; the listing shows the value.
// = and set do the same for a name that later lines may assign again.
void equate(DirectivesRun& run, const char*& at, std::string_view label, int code) {
  show_address(run, true);
  if (label.empty()) {
    error(run, code == DIR_SET ? "SET requires label" : "EQU requires label");
    return;
  }
  if (value_missing(run, at)) return;
  // The value moves with a block only when it is taken from a block's location.
  run.placement.statement_block = 0;
  const int32_t value = eval(run, at).value;
  if (code == DIR_SET)
    assign(run, label, value);
  else
    install(run, label, value);
  set_line_address(run, value);
}

}  // namespace

void do_pseudo(DirectivesRun& run, const char*& at, int code, std::string_view label) {
  if (code == DIR_EQU || code == DIR_SET) {
    equate(run, at, label, code);
    return;
  }
  // A block's label names its first address, known only once the block has begun.
  if (code == DIR_FREESPACE) {
    do_freespace(run, at, label);
    return;
  }
  // Every other directive's label names the location before the directive acts.
  if (!label.empty()) install(run, label, run.emitter.pc);
  show_address(run, true);
  if (needs_value(code) && value_missing(run, at)) return;
  switch (code) {
    // clang-format off
    // In the as09 syntax rmb is ds: zero bytes.
    case DIR_RMB:      line_rules(run).rmb_zero_fills ? zero_bytes(run, at) : reserve(run, at); break;
    case DIR_FCB:      byte_list(run, at, false); break;
    case DIR_DB:       byte_list(run, at, true); break;
    case DIR_FDB:      word_list(run, at); break;
    case DIR_FCC:      constant_chars(run, at); break;
    // org and the segments end a block.
    case DIR_ORG:      end_block(run); origin(run, at); break;
    case DIR_ZERO:     zero_bytes(run, at); break;
    case DIR_FILL:     fill(run, at); break;
    case DIR_OPT:      option(run, at); break;
    case DIR_PAGE:     page(run, at); break;
    case DIR_CRC:      do_crc(run, at); break;
    case DIR_NAME:
    case DIR_BASENAME: do_name(run, at); break;
    case DIR_PATCH:    do_patch(run, at); break;
    case DIR_LENGTH:   do_length(run, at); break;
    case DIR_NOP:      show_address(run, false); break;
    case DIR_SETDP:    direct_page_directive(run, at); break;
    case DIR_ALIGN:    align(run, at); break;
    case DIR_TITLE:    show_address(run, false); at += std::strlen(at); break;
    case DIR_LIST:     show_address(run, false); resume_listing(run); break;
    case DIR_NOLIST:   show_address(run, false); suppress_listing(run); break;
    case DIR_END:      end_directive(run, at); break;
    case DIR_ASSERT:   do_assert(run, at); break;
    case DIR_ERROR:    do_error(run, at); break;
    case DIR_WARNING:  do_warning(run, at); break;
    case DIR_INCBIN:   do_incbin(run, at); break;
    case DIR_CODE:     end_block(run); segment(run, Segment::code); break;
    case DIR_DATA:     end_block(run); segment(run, Segment::data); break;
    case DIR_BSS:      end_block(run); segment(run, Segment::bss); break;
    case DIR_FREE:     do_free(run, at); break;
    case DIR_GROW:     do_grow(run, at); break;
    case DIR_CMAP:     do_cmap(run, at); break;
    case DIR_STRUCT:   begin_struct(run, at); break;
    case DIR_LABEL:    error(run, "label stands only in a struct"); at += std::strlen(at); break;
    case DIR_NOOPT:    show_address(run, false); set_optimiser(run, false); break;
    default:           fatal("Pseudo error");
      // clang-format on
  }
}
