// front/macro_expansion.cpp: the open expansions, innermost last. Both passes expand the same
// calls in the same order (pass 2 takes pass 1's conditionals), so an expansion's number, and
// with it its local labels and forward references, are the same in both.
#include "front/macro_expansion.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics.hpp"
#include "directives/directive_table.hpp"
#include "front/conditionals.hpp"
#include "front/line_reader.hpp"
#include "front/macro_table.hpp"
#include "front/macro_text.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace {

// Ends every open expansion behind the line being assembled.
void end_all_expansions() {
  for (Expansion& expansion : front_run().macros.open) expansion.ending = true;
}

// Whether a limit stops the pending call; reports it.
bool limit_reached(const Macro& macro) {
  if (front_run().macros.limit_reported) return true;
  if (front_run().macros.open.size() >= static_cast<std::size_t>(MACRO_DEPTH_MAX)) {
    error(this_run(), "Macro calls nested deeper than %d (\"%s\")", MACRO_DEPTH_MAX,
          macro.name.c_str());
    return true;
  }
  if (front_run().macros.calls >= MACRO_CALLS_MAX) {
    error(this_run(), "More than %d macro calls in one pass (\"%s\")", MACRO_CALLS_MAX,
          macro.name.c_str());
    front_run().macros.limit_reported = true;
    return true;
  }
  return false;
}

// Counts one more expanded line; false, after reporting it once, past the pass's limit.
bool line_allowed(const Macro& macro) {
  if (front_run().macros.lines < MACRO_LINES_MAX) {
    ++front_run().macros.lines;
    return true;
  }
  if (!front_run().macros.limit_reported)
    error(this_run(), "More than %d lines expanded in one pass (\"%s\")", MACRO_LINES_MAX,
          macro.name.c_str());
  front_run().macros.limit_reported = true;
  end_all_expansions();
  return false;
}

// Reads the body of the innermost expansion, open[index], line by line.
void read_body(std::size_t index) {
  const Macro& macro = *front_run().macros.open[index].macro;
  std::string text;
  for (const MacroBodyLine& body_line : macro.body) {
    this_run().position.expanded_from = {macro.name.c_str(), macro.file.c_str(), body_line.line,
                                         front_run().macros.open[index].call.number};
    if (!line_allowed(macro)) return;
    if (!substitute_line(body_line.text, front_run().macros.open[index].call, LINE_TEXT_MAX,
                         text)) {
      error(this_run(), "Expanded line longer than %d characters", LINE_TEXT_MAX);
      continue;
    }
    // The line reader's form of a line: the text, one LF, two NULs.
    std::memcpy(this_run().position.line, text.data(), text.size());
    this_run().position.line[text.size()] = '\n';
    this_run().position.line[text.size() + 1] = '\0';
    this_run().position.line[text.size() + 2] = '\0';
    assemble_line(text.size());
    if (front_run().macros.open[index].ending) return;
  }
}

// local name,...: the names, from this line on, stand for the name and the expansion's number.
void declare_locals(const char*& at) {
  std::vector<std::string>& locals = front_run().macros.open.back().call.locals;
  for (;;) {
    const char* const start = at;
    if (!is_name_start(static_cast<unsigned char>(*at))) {
      error(this_run(), "Local label name expected: %s", at);
      return;
    }
    while (is_name_char(static_cast<unsigned char>(*at))) ++at;
    std::string name(start, at);
    if (std::find(locals.begin(), locals.end(), name) == locals.end())
      locals.push_back(std::move(name));
    if (*at != ',') return;
    ++at;
  }
}

}  // namespace

void start_pass_expansions() {
  front_run().macros.pending.reset();
  front_run().macros.open.clear();
  front_run().macros.calls = 0;
  front_run().macros.lines = 0;
  front_run().macros.limit_reported = false;
}

void call_macro(const Macro& macro, const char*& at) {
  if (!front_run().fields.label.empty()) {
    install(symbols_run(), front_run().fields.label, output_run().emitter.pc);
    error(this_run(), "A macro call takes no label: put \"%.*s\" on a line of its own",
          static_cast<int>(front_run().fields.label.size()), front_run().fields.label.data());
  }
  if (as09_syntax()) {
    // as09 reads the arguments from the text as written: the blanks inside one stay.
    const std::string written(front_run().fields.operand_written);
    const char* p = written.c_str();
    front_run().macros.pending = PendingCall{&macro, split_arguments(p, true)};
    at += std::strlen(at);
  } else {
    front_run().macros.pending = PendingCall{&macro, split_arguments(at, false)};
  }
}

bool macro_call_pending() { return front_run().macros.pending.has_value(); }

void expand_pending_call() {
  PendingCall call = std::move(*front_run().macros.pending);
  front_run().macros.pending.reset();
  const Macro& macro = *call.macro;
  if (limit_reached(macro)) {
    end_all_expansions();
    return;
  }
  ++front_run().macros.calls;
  Expansion expansion;
  expansion.macro = &macro;
  expansion.call.params = &macro.params;
  expansion.call.values = std::move(call.values);
  expansion.call.number = front_run().macros.calls;
  front_run().macros.open.push_back(std::move(expansion));

  const ExpandedFrom outer = this_run().position.expanded_from;
  const Syntax caller_syntax = this_run().position.syntax;
  this_run().position.syntax = macro.syntax;
  // An if opened in the body must end there, as one opened in a file must end in it; exitm
  // leaves the ifs it stands in behind.
  const std::size_t outer_base = begin_file_conditionals();
  read_body(front_run().macros.open.size() - 1);
  end_file_conditionals(outer_base, !front_run().macros.open.back().ending);
  this_run().position.syntax = caller_syntax;
  this_run().position.expanded_from = outer;
  front_run().macros.open.pop_back();
}

void do_macro_directive(const char*& at, int code) {
  show_address(output_run(), false);
  const bool expanded = this_run().position.expanded_from.macro != nullptr;
  if (code == DIR_MACRO) {
    // The lines behind an expanded line are the body's, not a definition's.
    if (expanded)
      error(this_run(), "A macro cannot be defined by a macro's line");
    else
      begin_macro_definition(front_run().fields.label, at);
    return;
  }
  if (code == DIR_ENDM) {
    error(this_run(), "endm without macro");
    return;
  }
  if (!front_run().fields.label.empty())
    install(symbols_run(), front_run().fields.label, output_run().emitter.pc);
  if (!expanded) {
    error(this_run(), "%s outside a macro", code == DIR_EXITM ? "exitm" : "local");
    return;
  }
  if (code == DIR_EXITM)
    front_run().macros.open.back().ending = true;
  else
    declare_locals(at);
}
