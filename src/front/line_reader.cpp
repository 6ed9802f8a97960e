// front/line_reader.cpp: one pass over one patch source, line by line.
// A line's text always ends in exactly one LF (then two NULs); readers of the line rely on it.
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

// The op field's characters as stored in op_text: A-Z lowered, every other byte as it is, and
// 0 for the delimiters, which end the field. Only the ASCII letters are letters: source text
// is bytes.
constexpr std::array<char, 256> OP_CHARS = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = DELIMITERS[c] ? '\0' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return table;
}();

// Reads the next piece of at most LINE_TEXT_MAX characters into the line and normalises its
// end: CR LF becomes LF, the final LF goes, then LF NUL NUL is stored. Returns false at
// the end of the source or on a read failure.
bool read_line(FrontRun& run, SourceReader& source) {
  std::size_t len = 0;  // a NUL byte in the source ends the text there
  if (source.next_piece(run.position.line, LINE_TEXT_MAX, len) == 0) return false;
  if (len >= 2 && run.position.line[len - 2] == '\r' && run.position.line[len - 1] == '\n') {
    run.position.line[len - 2] = '\n';
    --len;
  }
  if (len >= 1 && run.position.line[len - 1] == '\n') --len;
  run.position.line[len] = '\n';
  run.position.line[len + 1] = '\0';
  run.position.line[len + 2] = '\0';
  run.fields.line_length = len;
  ++run.position.line_number;
  trace(run, "Line %d: \"%s\" (len %d)\n", run.position.line_number, run.position.line,
        static_cast<int>(len));
  return true;
}

// Splits the line whose text (up to its LF) is text_length characters long.
int parse_fields(FrontRun& run, std::size_t text_length) {
  if (run.position.line[0] == '\n' || run.position.line[0] == '*' || run.position.line[0] == ';')
    return 0;
  char* p = run.position.line;
  // A label ends at '=' too: "N=1", "N =1", "N= 1" and "N = 1" all assign 1 to N.
  while (!is_delim(*p) && (*p != '=' || p == run.position.line)) ++p;
  run.fields.label =
      std::string_view(run.position.line, static_cast<std::size_t>(p - run.position.line));
  if (*p == ':') ++p;
  p = skip_white(p);

  std::size_t n = 0;
  if (*p == '=' && !run.fields.label.empty())
    run.fields.op_text[n++] = *p++;
  else
    for (char c; (c = OP_CHARS[static_cast<unsigned char>(*p)]) != '\0'; ++p)
      run.fields.op_text[n++] = c;
  run.fields.op_text[n] = '\0';
  run.fields.op = std::string_view(run.fields.op_text, n);
  run.fields.op_written = std::string_view(p - n, n);
  p = skip_white(p);

  // The operand runs to the LF; skip_white may have stepped over it onto the NULs behind.
  const char* const end = run.position.line + text_length;
  const std::size_t length = p < end ? static_cast<std::size_t>(end - p) : 0;
  static_assert(sizeof run.fields.operand > LINE_TEXT_MAX,
                "an operand and its NUL fit Operand uncut");
  copy_short(run.fields.operand, {p, run.position.line + sizeof run.position.line}, length);
  run.fields.operand_written = std::string_view(p, length);
  if (line_rules(run).tidy_operand_blanks) tidy_as09_operand(run.fields.operand);
  trace(run, "Label-%.*s-\n", static_cast<int>(run.fields.label.size()), run.fields.label.data());
  trace(run, "Op----%s-\n", run.fields.op_text);
  trace(run, "Operand-%s-\n", run.fields.operand);
  return 1;
}

}  // namespace

void start_reading(FrontRun& run, int /*pass*/) {
  run.position.file_number = 0;
  start_as09_data(run);
  start_pass_conditionals(run);
  start_pass_includes(run);
  start_pass_macros(run);
  start_pass_expansions(run);
}

int delim(int c) { return DELIMITERS[static_cast<unsigned char>(c)] ? 1 : 0; }

Statement& take_statement(FrontRun& run) {
  const LineFields& fields = run.fields;
  Statement& statement = run.statement;
  statement = Statement{fields.label,
                        fields.op,
                        fields.op_written,
                        fields.operand,
                        run.emitter.pc,
                        source_name(run),
                        run.position.file_number,
                        run.position.line_number,
                        run.position.syntax,
                        run.position.expanded_from};
  return statement;
}

int parse_line(FrontRun& run) { return parse_fields(run, std::strcspn(run.position.line, "\n")); }

void assemble_line(FrontRun& run, std::size_t text_length) {
  begin_listing_line(run);
  const bool statement = parse_fields(run, text_length) != 0;
  if (defining_macro(run)) [[unlikely]] {
    take_definition_line(run, text_length, statement);
  } else if (statement) {
    if (assembling(run))
      process(run, take_statement(run));
    else
      skip_statement(run);
  }
  end_listing_line(run);
  // An include or a macro call is listed before the lines it brings.
  if (!run.includes.pending.empty()) [[unlikely]]
    read_pending_include(run);
  if (macro_call_pending(run)) [[unlikely]]
    expand_pending_call(run);
}

void read_lines(FrontRun& run, SourceReader& source) {
  const std::size_t outer_base = begin_file_conditionals(run);
  while (read_line(run, source)) assemble_line(run, run.fields.line_length);
  end_file_definitions(run);
  end_file_conditionals(run, outer_base);
}

void read_source(FrontRun& run, SourceReader& source) {
  trace(run, "Pass %d\n", run.pass);
  read_lines(run, source);
  end_block_at_file_end(run);
  flush_record(run);
}

namespace {

// Opens and assembles the k-th patch file; pass 1 traces each step.
void read_patch_file(FrontRun& run, int32_t k) {
  const bool tracing = run.pass == 1;
  run.position.file_number = k;
  run.position.line_number = 0;
  if (tracing) debug(run, "File %d", k);
  const std::string& path = run.command.files[static_cast<std::size_t>(k)];
  run.position.syntax = run.options.syntax;
  SourceReader source;
  if (source.open(run, k, path)) {
    if (tracing) debug(run, "File %d make_pass", k);
    begin_reading(run, path);
    read_source(run, source);
    end_file_struct(run);
    end_reading(run);
    if (tracing) debug(run, "File %d fclose", k);
    source.close();
  } else {
    const int cause = errno;
    if (tracing) debug(run, "File %d error", k);
    stderr_printf(run,
                  run.pass == 1 ? "%s: can't open patch source %s - %s\n"
                                : "%s: can't reopen patch source %s - %s\n",
                  run.command.program_name.c_str(), path.c_str(), std::strerror(cause));
    // Counted, so a run that could not read a patch never reports success.
    count_error(run);
  }
  if (tracing) debug(run, "File %d end loop", k);
}

}  // namespace

void read_patch_files(FrontRun& run) {
  for (int32_t k = 1; k <= run.command.patch_file_count; ++k) read_patch_file(run, k);
  run.position.file_number = run.command.patch_file_count + 1;
  debug(run, "Exited loop");
}
