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
void end_all_expansions(FrontRun& run) {
  for (Expansion& expansion : run.macros.open) expansion.ending = true;
}

// Whether a limit stops the pending call; reports it.
bool limit_reached(FrontRun& run, const Macro& macro) {
  if (run.macros.limit_reported) return true;
  if (run.macros.open.size() >= static_cast<std::size_t>(MACRO_DEPTH_MAX)) {
    error(run, "Macro calls nested deeper than %d (\"%s\")", MACRO_DEPTH_MAX, macro.name.c_str());
    return true;
  }
  if (run.macros.calls >= MACRO_CALLS_MAX) {
    error(run, "More than %d macro calls in one pass (\"%s\")", MACRO_CALLS_MAX,
          macro.name.c_str());
    run.macros.limit_reported = true;
    return true;
  }
  return false;
}

// Counts one more expanded line; false, after reporting it once, past the pass's limit.
bool line_allowed(FrontRun& run, const Macro& macro) {
  if (run.macros.lines < MACRO_LINES_MAX) {
    ++run.macros.lines;
    return true;
  }
  if (!run.macros.limit_reported)
    error(run, "More than %d lines expanded in one pass (\"%s\")", MACRO_LINES_MAX,
          macro.name.c_str());
  run.macros.limit_reported = true;
  end_all_expansions(run);
  return false;
}

// Reads the body of the innermost expansion, open[index], line by line.
void read_body(FrontRun& run, std::size_t index) {
  const Macro& macro = *run.macros.open[index].macro;
  std::string text;
  for (const MacroBodyLine& body_line : macro.body) {
    run.position.expanded_from = {macro.name.c_str(), macro.file.c_str(), body_line.line,
                                  run.macros.open[index].call.number};
    if (!line_allowed(run, macro)) return;
    if (!substitute_line(body_line.text, run.macros.open[index].call, LINE_TEXT_MAX, text)) {
      error(run, "Expanded line longer than %d characters", LINE_TEXT_MAX);
      continue;
    }
    // The line reader's form of a line: the text, one LF, two NULs.
    std::memcpy(run.position.line, text.data(), text.size());
    run.position.line[text.size()] = '\n';
    run.position.line[text.size() + 1] = '\0';
    run.position.line[text.size() + 2] = '\0';
    assemble_line(run, text.size());
    if (run.macros.open[index].ending) return;
  }
}

// local name,...: the names, from this line on, stand for the name and the expansion's number.
void declare_locals(FrontRun& run, const char*& at) {
  std::vector<std::string>& locals = run.macros.open.back().call.locals;
  for (;;) {
    const char* const start = at;
    if (!is_name_start(static_cast<unsigned char>(*at))) {
      error(run, "Local label name expected: %s", at);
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

void start_pass_expansions(FrontRun& run) {
  run.macros.pending.reset();
  run.macros.open.clear();
  run.macros.calls = 0;
  run.macros.lines = 0;
  run.macros.limit_reported = false;
}

void call_macro(FrontRun& run, const Macro& macro, const char*& at) {
  if (!run.fields.label.empty()) {
    install(run, run.fields.label, run.emitter.pc);
    error(run, "A macro call takes no label: put \"%.*s\" on a line of its own",
          static_cast<int>(run.fields.label.size()), run.fields.label.data());
  }
  if (line_rules(run).macro_arguments_as_written) {
    // as09 reads the arguments from the text as written: the blanks inside one stay.
    const std::string written(run.fields.operand_written);
    const char* p = written.c_str();
    run.macros.pending = PendingCall{&macro, split_arguments(p, true)};
    at += std::strlen(at);
  } else {
    run.macros.pending = PendingCall{&macro, split_arguments(at, false)};
  }
}

bool macro_call_pending(FrontRun& run) { return run.macros.pending.has_value(); }

void expand_pending_call(FrontRun& run) {
  PendingCall call = std::move(*run.macros.pending);
  run.macros.pending.reset();
  const Macro& macro = *call.macro;
  if (limit_reached(run, macro)) {
    end_all_expansions(run);
    return;
  }
  ++run.macros.calls;
  Expansion expansion;
  expansion.macro = &macro;
  expansion.call.params = &macro.params;
  expansion.call.values = std::move(call.values);
  expansion.call.number = run.macros.calls;
  run.macros.open.push_back(std::move(expansion));

  const ExpandedFrom outer = run.position.expanded_from;
  const Syntax caller_syntax = run.position.syntax;
  run.position.syntax = macro.syntax;
  // An if opened in the body must end there, as one opened in a file must end in it; exitm
  // leaves the ifs it stands in behind.
  const std::size_t outer_base = begin_file_conditionals(run);
  read_body(run, run.macros.open.size() - 1);
  end_file_conditionals(run, outer_base, !run.macros.open.back().ending);
  run.position.syntax = caller_syntax;
  run.position.expanded_from = outer;
  run.macros.open.pop_back();
}

void do_macro_directive(FrontRun& run, const char*& at, int code) {
  show_address(run, false);
  const bool expanded = run.position.expanded_from.macro != nullptr;
  if (code == DIR_MACRO) {
    // The lines behind an expanded line are the body's, not a definition's.
    if (expanded)
      error(run, "A macro cannot be defined by a macro's line");
    else
      begin_macro_definition(run, run.fields.label, at);
    return;
  }
  if (code == DIR_ENDM) {
    error(run, "endm without macro");
    return;
  }
  if (!run.fields.label.empty()) install(run, run.fields.label, run.emitter.pc);
  if (!expanded) {
    error(run, "%s outside a macro", code == DIR_EXITM ? "exitm" : "local");
    return;
  }
  if (code == DIR_EXITM)
    run.macros.open.back().ending = true;
  else
    declare_locals(run, at);
}
