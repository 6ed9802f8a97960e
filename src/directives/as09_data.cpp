// directives/as09_data.cpp: as09's strings, character map and structs. A struct lays out no
// bytes: each element name is defined as its offset, and the struct's name as the size.
#include "directives/as09_data.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "diagnostics.hpp"
#include "directives/alignment.hpp"
#include "directives/directive_table.hpp"
#include "directives/directives_state.hpp"
#include "escapes.hpp"
#include "m6809/registers.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "scanning.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace {

void reset_char_map(DirectivesRun& run) {
  for (int c = 0; c < CHAR_COUNT; ++c) run.char_map[c] = static_cast<uint8_t>(c);
}

// Reads the quoted string at at into bytes, escapes decoded, and steps over it.
std::string read_as09_string(DirectivesRun& run, const char*& at) {
  std::string bytes;
  read_quoted_text(run, at, bytes);
  return bytes;
}

// The quote that closes the text at p (at its opening quote) taken as written: the next quote
// of its kind, a backslash being a character like any other; the NUL when none does.
const char* closing_quote_as_written(const char* p) {
  const char* const close = std::strchr(p + 1, *p);
  return close != nullptr ? close : p + std::strlen(p);
}

// True when the item at p is quoted text taken as written standing alone in cmap's list: a
// quote, text, the same quote, then a comma or the end.
bool is_cmap_string_item(const char* p) {
  if (*p != '\'' && *p != '"') return false;
  const char* const end = closing_quote_as_written(p);
  return *end != '\0' && (end[1] == ',' || end[1] == '\0');
}

// Reads the quoted text at at (a cmap string item) as written, and steps over it.
std::string read_cmap_string(const char*& at) {
  const char* const end = closing_quote_as_written(at);
  std::string text(at + 1, end);
  at = end + 1;
  return text;
}

// The bytes of cmap's list of expressions and quoted strings, the strings as written.
std::string cmap_items(DirectivesRun& run, const char*& at) {
  std::string bytes;
  for (;;) {
    if (is_cmap_string_item(at))
      bytes += read_cmap_string(at);
    else
      bytes += static_cast<char>(eval(run, at).value);
    if (*at != ',') return bytes;
    ++at;
  }
}

// Reads a name at at; empty (with an error) when none stands there.
std::string_view read_element_name(DirectivesRun& run, const char*& at) {
  const char* const start = at;
  if (is_name_start(static_cast<unsigned char>(*at)))
    while (is_name_char(static_cast<unsigned char>(*at))) ++at;
  if (at == start) error(run, "Missing element name");
  return {start, static_cast<std::size_t>(at - start)};
}

// Defines name as the struct's next offset, listed like an equ, then moves the offset on.
void define_element(DirectivesRun& run, std::string_view name, int32_t size) {
  show_address(run, true);
  set_line_address(run, run.open_struct->offset);
  if (!name.empty()) install(run, name, run.open_struct->offset);
  run.open_struct->offset = static_cast<int32_t>(static_cast<uint32_t>(run.open_struct->offset) +
                                                 static_cast<uint32_t>(size));
}

// align [n] in a struct: the offset goes up to the next multiple of n (2 when none is given).
void align_offset(DirectivesRun& run, const char*& at) {
  if (const std::optional<uint32_t> padding =
          read_alignment_padding(run, at, run.open_struct->offset))
    run.open_struct->offset =
        static_cast<int32_t>(static_cast<uint32_t>(run.open_struct->offset) + *padding);
}

// ds in a struct: "ds name,size" names an element of size bytes, "ds size" only skips them.
void reserve_element(DirectivesRun& run, const char*& at) {
  const char* after_name = at;
  if (is_name_start(static_cast<unsigned char>(*at))) {
    while (is_name_char(static_cast<unsigned char>(*after_name))) ++after_name;
  }
  if (after_name != at && *after_name == ',') {
    const std::string_view name = read_element_name(run, at);
    ++at;
    define_element(run, name, eval(run, at).value);
    return;
  }
  define_element(run, {}, eval(run, at).value);
}

}  // namespace

void start_as09_data(DirectivesRun& run) {
  reset_char_map(run);
  run.open_struct.reset();
}

bool is_as09_string_item(const char* p) {
  if (*p != '\'' && *p != '"') return false;
  const char* const end = closing_quote(p);
  return *end != '\0' && (end[1] == ',' || end[1] == '\0');
}

void emit_as09_string(DirectivesRun& run, const char*& at, bool mapped) {
  for (const char c : read_as09_string(run, at))
    emit(run, mapped ? run.char_map[static_cast<unsigned char>(c)] : static_cast<unsigned char>(c));
}

void do_cmap(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  if (*at == '\0') {
    reset_char_map(run);
    return;
  }
  // The first item names a character, as a quoted one or as its code; alone, it is the byte
  // that every character stands for.
  int32_t first = 0;
  if (is_cmap_string_item(at)) {
    const std::string text = read_cmap_string(at);
    if (text.size() != 1) error(run, "cmap needs one character, not \"%s\"", text.c_str());
    first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  } else {
    first = eval(run, at).value;
  }
  if (*at != ',') {
    run.char_map.fill(static_cast<uint8_t>(first));
    return;
  }
  ++at;
  const std::string bytes = cmap_items(run, at);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    run.char_map[(static_cast<uint32_t>(first) + i) % CHAR_COUNT] = static_cast<uint8_t>(bytes[i]);
}

bool in_struct(DirectivesRun& run) { return run.open_struct.has_value(); }

void begin_struct(DirectivesRun& run, const char*& at) {
  show_address(run, true);
  const std::string_view name = read_element_name(run, at);
  int32_t start = 0;
  if (*at == ',') start = eval(run, ++at).value;
  run.open_struct = OpenStruct{std::string(name), start};
  set_line_address(run, start);
}

void struct_statement(DirectivesRun& run, const char*& at, int code, std::string_view label) {
  if (!label.empty()) define_element(run, label, 0);
  switch (code) {
    case LABEL_ALONE: break;
    case DIR_FCB:
    case DIR_DB: define_element(run, read_element_name(run, at), 1); break;
    case DIR_FDB: define_element(run, read_element_name(run, at), 2); break;
    case DIR_ZERO:
    case DIR_RMB: reserve_element(run, at); break;
    case DIR_LABEL: define_element(run, read_element_name(run, at), 0); break;
    case DIR_ALIGN: align_offset(run, at); break;
    case DIR_STRUCT:
      error(run, "struct inside struct %s", run.open_struct->name.c_str());
      at += std::strlen(at);
      break;
    case DIR_END:
      if (head(at, "struct")) {
        at += std::strlen("struct");
        show_address(run, true);
        set_line_address(run, run.open_struct->offset);
        install(run, run.open_struct->name, run.open_struct->offset);
        run.open_struct.reset();
        break;
      }
      [[fallthrough]];
    default:
      error(run, "Only db, dw, ds, label, align and end struct may stand in a struct");
      at += std::strlen(at);
      break;
  }
}

void end_file_struct(DirectivesRun& run) {
  if (!run.open_struct) return;
  error(run, "struct %s has no end struct", run.open_struct->name.c_str());
  run.open_struct.reset();
}
