// front/line_reader.cpp: one pass over one patch source, line by line.
// A line's text always ends in exactly one LF (then two NULs); readers of Line rely on it.
#include "front/line_reader.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "diagnostics.hpp"
#include "directives/as09_data.hpp"
#include "file_search.hpp"
#include "front/as09_operand.hpp"
#include "front/conditionals.hpp"
#include "front/dispatcher.hpp"
#include "front/include_file.hpp"
#include "front/macro_expansion.hpp"
#include "front/macro_table.hpp"
#include "front/source_reader.hpp"
#include "m6809/as09_optimiser.hpp"
#include "m6809/encoder.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"

namespace {

// The characters that end a field, one entry per byte value.
constexpr std::array<bool, 256> DELIMITERS = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'\0', ' ', ':', ';', '\t', '\n'}) table[c] = true;
  return table;
}();

bool is_delim(char c) { return DELIMITERS[static_cast<unsigned char>(c)]; }

// The op field's characters as stored in Op_text: A-Z lowered, every other byte as it is, and
// 0 for the delimiters, which end the field. Only the ASCII letters are letters: source text
// is bytes.
constexpr std::array<char, 256> OP_CHARS = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = DELIMITERS[c] ? '\0' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return table;
}();

// Reads the next piece of at most LINE_TEXT_MAX characters into Line and normalises its
// end: CR LF becomes LF, the final LF goes, then LF NUL NUL is stored. Returns false at
// the end of the source or on a read failure.
bool read_line(SourceReader& source) {
  std::size_t len = 0;  // a NUL byte in the source ends the text there
  if (source.next_piece(this_run().position.line, LINE_TEXT_MAX, len) == 0) return false;
  if (len >= 2 && this_run().position.line[len - 2] == '\r' &&
      this_run().position.line[len - 1] == '\n') {
    this_run().position.line[len - 2] = '\n';
    --len;
  }
  if (len >= 1 && this_run().position.line[len - 1] == '\n') --len;
  this_run().position.line[len] = '\n';
  this_run().position.line[len + 1] = '\0';
  this_run().position.line[len + 2] = '\0';
  front_run().fields.line_length = len;
  ++this_run().position.line_number;
  trace(this_run(), "Line %d: \"%s\" (len %d)\n", this_run().position.line_number,
        this_run().position.line, static_cast<int>(len));
  return true;
}

// Splits the line whose text (up to its LF) is text_length characters long.
int parse_fields(std::size_t text_length) {
  if (this_run().position.line[0] == '\n' || this_run().position.line[0] == '*' ||
      this_run().position.line[0] == ';')
    return 0;
  char* p = this_run().position.line;
  // A label ends at '=' too: "N=1", "N =1", "N= 1" and "N = 1" all assign 1 to N.
  while (!is_delim(*p) && (*p != '=' || p == this_run().position.line)) ++p;
  front_run().fields.label = std::string_view(
      this_run().position.line, static_cast<std::size_t>(p - this_run().position.line));
  if (*p == ':') ++p;
  p = skip_white(p);

  std::size_t n = 0;
  if (*p == '=' && !front_run().fields.label.empty())
    front_run().fields.op_text[n++] = *p++;
  else
    for (char c; (c = OP_CHARS[static_cast<unsigned char>(*p)]) != '\0'; ++p)
      front_run().fields.op_text[n++] = c;
  front_run().fields.op_text[n] = '\0';
  front_run().fields.op = std::string_view(front_run().fields.op_text, n);
  front_run().fields.op_written = std::string_view(p - n, n);
  p = skip_white(p);

  // The operand runs to the LF; skip_white may have stepped over it onto the NULs behind.
  const char* const end = this_run().position.line + text_length;
  const std::size_t length = p < end ? static_cast<std::size_t>(end - p) : 0;
  static_assert(sizeof front_run().fields.operand > LINE_TEXT_MAX,
                "an operand and its NUL fit Operand uncut");
  copy_short(front_run().fields.operand,
             {p, this_run().position.line + sizeof this_run().position.line}, length);
  front_run().fields.operand_written = std::string_view(p, length);
  if (as09_syntax()) tidy_as09_operand(front_run().fields.operand);
  trace(this_run(), "Label-%.*s-\n", static_cast<int>(front_run().fields.label.size()),
        front_run().fields.label.data());
  trace(this_run(), "Op----%s-\n", front_run().fields.op_text);
  trace(this_run(), "Operand-%s-\n", front_run().fields.operand);
  return 1;
}

}  // namespace

void start_reading(int /*pass*/) {
  this_run().position.file_number = 0;
  start_as09_data(directives_run());
  start_pass_conditionals();
  start_pass_includes();
  start_pass_macros();
  start_pass_expansions();
}

int delim(int c) { return DELIMITERS[static_cast<unsigned char>(c)] ? 1 : 0; }

Statement& take_statement() {
  const RunState& run = this_run();
  const LineFields& fields = front_run().fields;
  Statement& statement = this_run().statement;
  statement = Statement{fields.label,
                        fields.op,
                        fields.op_written,
                        fields.operand,
                        output_run().emitter.pc,
                        source_name(this_run()),
                        run.position.file_number,
                        run.position.line_number,
                        run.position.syntax,
                        run.position.expanded_from};
  return statement;
}

int parse_line() { return parse_fields(std::strcspn(this_run().position.line, "\n")); }

void assemble_line(std::size_t text_length) {
  begin_listing_line(output_run());
  const bool statement = parse_fields(text_length) != 0;
  if (defining_macro()) [[unlikely]] {
    take_definition_line(text_length, statement);
  } else if (statement) {
    if (assembling())
      process(take_statement());
    else
      skip_statement();
  }
  end_listing_line(output_run());
  // An include or a macro call is listed before the lines it brings.
  if (!front_run().includes.pending.empty()) [[unlikely]]
    read_pending_include();
  if (macro_call_pending()) [[unlikely]]
    expand_pending_call();
}

void read_lines(SourceReader& source) {
  const std::size_t outer_base = begin_file_conditionals();
  while (read_line(source)) assemble_line(front_run().fields.line_length);
  end_file_definitions();
  end_file_conditionals(outer_base);
}

void read_source(SourceReader& source) {
  trace(this_run(), "Pass %d\n", this_run().pass);
  read_lines(source);
  end_block_at_file_end(output_run());
  flush_record(output_run());
}

namespace {

// Opens and assembles the k-th patch file; pass 1 traces each step.
void read_patch_file(int32_t k) {
  const bool tracing = this_run().pass == 1;
  this_run().position.file_number = k;
  this_run().position.line_number = 0;
  if (tracing) debug(this_run(), "File %d", k);
  const std::string& path = this_run().command.files[static_cast<std::size_t>(k)];
  this_run().position.syntax = this_run().options.syntax;
  SourceReader source;
  if (source.open(k, path)) {
    if (tracing) debug(this_run(), "File %d make_pass", k);
    begin_reading(path);
    read_source(source);
    end_file_struct(directives_run());
    end_reading();
    if (tracing) debug(this_run(), "File %d fclose", k);
    source.close();
  } else {
    const int cause = errno;
    if (tracing) debug(this_run(), "File %d error", k);
    stderr_printf(this_run(),
                  this_run().pass == 1 ? "%s: can't open patch source %s - %s\n"
                                       : "%s: can't reopen patch source %s - %s\n",
                  this_run().command.program_name.c_str(), path.c_str(), std::strerror(cause));
    // Counted, so a run that could not read a patch never reports success.
    count_error(this_run());
  }
  if (tracing) debug(this_run(), "File %d end loop", k);
}

}  // namespace

void read_patch_files() {
  for (int32_t k = 1; k <= this_run().command.patch_file_count; ++k) read_patch_file(k);
  this_run().position.file_number = this_run().command.patch_file_count + 1;
  debug(this_run(), "Exited loop");
}
