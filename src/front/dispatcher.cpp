// front/dispatcher.cpp: one statement: start address, table lookup, label, encoding, and in
// pass 2 the check that only a ';' comment follows what the statement consumed.
#include "front/dispatcher.hpp"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "diagnostics.hpp"
#include "directives/as09_data.hpp"
#include "directives/directive_table.hpp"
#include "directives/directives.hpp"
#include "front/conditionals.hpp"
#include "front/include_file.hpp"
#include "front/line_reader.hpp"
#include "front/macro_expansion.hpp"
#include "front/macro_table.hpp"
#include "front/name_hint.hpp"
#include "front/syntax_line.hpp"
#include "m6809/encoder.hpp"
#include "m6809/instruction_table.hpp"
#include "options.hpp"
#include "output/change_map.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/symbol_table.hpp"
#include "syntax_rules.hpp"

namespace {

// The text as "<<<text>>>", control characters other than tab written as \xNN so that a
// source cannot send escape sequences to the terminal. Out of line: process() is called for
// every statement and should not carry this one's frame.
[[gnu::cold, gnu::noinline]] std::string shown_text(const char* text) {
  std::string shown = "<<<";
  for (const char* p = text; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  shown += ">>>";
  return shown;
}

// After what the statement read of its operand (at), one ']' may stand, then blanks and
// optionally a ';' comment.
void check_trailing_text(FrontRun& run, const char* at) {
  if (*at == '\0') return;
  if (*at == ']') ++at;
  at = skip_white(at);
  if (*at == '\0' || *at == ';') return;
  const std::string shown = shown_text(at) + "\n";
  stderr_write(run, shown.data(), shown.size());
  warn_any_pass(run, "Comment does not start with comment symbol");
}

// In the as09 syntax the comment is gone already: whatever the statement left is an error.
void check_as09_trailing_text(FrontRun& run, const char* at) {
  if (*at == ']') ++at;
  if (*at == '\0') [[likely]]
    return;
  error(run, "Text after the operand: %s", shown_text(at).c_str());
}

// What is left of the operand after the statement is an error in the as09 syntax, and draws a
// warning in pass 2 of the classic one.
[[gnu::always_inline]] inline void check_trailing(FrontRun& run, const Statement& statement,
                                                  const char* at) {
  if (statement.rules().trailing_text == TrailingText::error)
    check_as09_trailing_text(run, at);
  else if (run.pass == 2 && run.options.trailing_text)
    check_trailing_text(run, at);
}

// syntax NAME: the line is checked in the syntax it began in, and the switch holds from the
// next line on.
void syntax_line(FrontRun& run, const Statement& statement, const char*& at) {
  if (!statement.label.empty()) install(run, statement.label, statement.address);
  const std::optional<Syntax> chosen = read_syntax_line(run, at);
  check_trailing(run, statement, at);
  at += std::strlen(at);
  if (chosen) run.position.syntax = *chosen;
}

// A directive line, or any line between struct and end struct. Out of line: instructions,
// which most lines hold, take the short way through process().
[[gnu::noinline]] void directive_line(FrontRun& run, const Statement& statement, const char*& at,
                                      const OpEntry* row) {
  const bool directive = row->cls == CL_DIRECTIVE;
  if (in_struct(run) && !(directive && is_conditional(row->code))) {
    // A line between struct and end struct defines offsets and takes no code.
    struct_statement(run, at, directive ? row->code : NOT_A_DIRECTIVE, statement.label);
  } else if (!in_syntax(row->syntaxes, statement.syntax)) {
    // A directive of another syntax (as09's cmap in a classic line) means nothing here.
    error(run, "Unrecognized Mnemonic \"%.*s\"", static_cast<int>(statement.op.size()),
          statement.op.data());
  } else if (is_conditional(row->code)) {
    // Directives that steer the reading stay in the front end.
    do_conditional(run, at, row->code);
  } else if (row->code == DIR_INCLUDE) {
    do_include(run, at);
  } else if (is_macro_directive(row->code)) {
    do_macro_directive(run, at, row->code);
  } else if (row->code == DIR_SYNTAX) {
    // A macro's lines are read in the syntax of its definition.
    if (statement.expansion.macro != nullptr)
      error(run, "syntax cannot stand in a macro");
    else
      syntax_line(run, statement, at);
  } else {
    do_pseudo(run, at, row->code, statement.label);
  }
}

// An op that names no instruction, directive or macro: one error, with the nearest known name
// when there is one within reach of a typo. The rest of the line is not read: its operand
// belongs to nothing, and a second error about it would only hide the first.
[[gnu::cold, gnu::noinline]] void unknown_op(FrontRun& run, const char*& at) {
  const std::string near = nearest_name(run, run.fields.op_written);
  if (near.empty())
    error(run, "Unrecognized Mnemonic \"%.*s\"", static_cast<int>(run.fields.op.size()),
          run.fields.op.data());
  else
    error(run, "Unrecognized Mnemonic \"%.*s\" (did you mean \"%s\"?)",
          static_cast<int>(run.fields.op.size()), run.fields.op.data(), near.c_str());
  at += std::strlen(at);
}

}  // namespace

const char* process(FrontRun& run, Statement& statement) {
  // The statement starts where the location counter stands; org, equ and struct lines move the
  // address the listing shows.
  statement.address = run.emitter.pc;
  const char* at = statement.operand;
  const SyntaxRules& rules = statement.rules();
  begin_statement_warnings(run);
  begin_statement_bytes(run);
  run.store_log.storing_code = false;
  if (!statement.op.empty()) {
    const OpEntry* row = MnemonicIndex::instance().find(statement.op);
    if (row == nullptr) {
      if (const Macro* macro = find_macro(run, statement.op_written))
        call_macro(run, *macro, at);
      else
        unknown_op(run, at);
    } else if (row->cls == CL_DIRECTIVE || (rules.structs && in_struct(run))) {
      directive_line(run, statement, at, row);
    } else {
      if (!statement.label.empty()) install(run, statement.label, run.emitter.pc);
      if (run.emitter.in_bss) {
        // The bss segment is RAM that the cartridge does not hold: it takes no code.
        error(run, "Instruction in bss segment");
      } else if (operand_missing(at, row->cls)) {
        error(run, "Missing operand");
        if (*at == '#') ++at;
      } else {
        if (run.options.cycles) set_cycles(run, row->cycles);
        run.store_log.storing_code = true;
        if (!rules.own_instruction_forms() || !do_as09_form(run, at, row->code, row->cls))
          do_op(run, at, row->code, row->cls);
      }
    }
  } else if (!statement.label.empty()) {
    if (rules.structs && in_struct(run))
      struct_statement(run, at, LABEL_ALONE, statement.label);
    else
      install(run, statement.label, run.emitter.pc);
  }
  check_trailing(run, statement, at);
  return at;
}
