// front/conditionals.cpp: the stack of open ifs. Pass 1 decides each condition (ifdef from the
// names defined so far); pass 2 takes the same branches, so both read the same lines.
#include "front/conditionals.hpp"

#include <string>

#include "diagnostics.hpp"
#include "directives/directive_table.hpp"
#include "front/line_reader.hpp"
#include "front/mnemonic_index.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "source_syntax.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace {

// The label of a conditional line names the location where the lines after it begin, so it
// is defined only when those lines are assembled.
void define_label(FrontRun& run) {
  if (!run.fields.label.empty() && assembling(run)) install(run, run.fields.label, run.emitter.pc);
}

// if: any value but 0 is true. The lines chosen must be the same in both passes, so the value
// must be known in pass 1. In the as09 syntax a name not defined above counts 0 in both passes,
// which keeps the common "if NAME != 1 / NAME equ 1" include guard on the same branch.
bool condition_holds(FrontRun& run, const char*& at) {
  const uint32_t placed_before = run.placement.placed_terms;
  const bool unknown_zero = line_rules(run).if_unknown_names_count_zero;
  const Value condition = eval(run, at, unknown_zero ? UnknownName::zero : UnknownName::forward);
  // The lines a block holds cannot depend on where it lands.
  if (run.placement.placed_terms != placed_before) {
    error(run, "Condition depends on where a freespace block lands");
    return false;
  }
  if (unknown_zero) return condition.value != 0;
  if (condition.forward()) {
    error(run, "Condition must be known in pass 1");
    return false;
  }
  return condition.value != 0;
}

// ifdef and ifndef: whether the name at at is defined on a line above this one. Only pass 1
// can tell: in pass 2 every name is in the table.
bool defined_above(FrontRun& run, const char*& at) {
  const char* const start = at;
  while (is_name_char(static_cast<unsigned char>(*at))) ++at;
  const std::string name(start, static_cast<std::size_t>(at - start));
  if (name.empty() || !is_name_start(static_cast<unsigned char>(name[0]))) {
    error(run, "Missing symbol name");
    return false;
  }
  // In pass 1 the table holds exactly the names defined above, and a miss is no error.
  return run.pass == 1 && static_cast<bool>(find_symbol(run, name));
}

// Pass 2 must read the lines pass 1 read, or the forward references recorded in pass 1 would
// be met on other lines: it takes pass 1's outcome. An if whose value changed between the
// passes (it depends on '*' after a moved org, say) is an error.
bool same_in_both_passes(FrontRun& run, bool holds, int code) {
  if (run.pass == 1) {
    run.conditionals.outcomes.push_back(holds ? 1 : 0);
    return holds;
  }
  const bool first = run.conditionals.next < run.conditionals.outcomes.size() &&
                     run.conditionals.outcomes[run.conditionals.next] != 0;
  ++run.conditionals.next;
  if (code == DIR_IF && holds != first) error(run, "Condition differs from pass 1");
  return first;
}

void open_if(FrontRun& run, const char*& at, int code) {
  CondFrame frame;
  frame.outer = assembling(run);
  frame.line = run.position.line_number;
  if (frame.outer) {
    define_label(run);
    const bool holds =
        code == DIR_IF ? condition_holds(run, at) : defined_above(run, at) == (code == DIR_IFDEF);
    frame.condition = same_in_both_passes(run, holds, code);
  }
  frame.taking = frame.outer && frame.condition;
  run.conditionals.stack.push_back(frame);
}

void open_else(FrontRun& run) {
  if (run.conditionals.stack.size() <= run.conditionals.base) {
    error(run, "else without if");
    return;
  }
  CondFrame& frame = run.conditionals.stack.back();
  if (frame.in_else) {
    error(run, "Second else for the if on line %d", frame.line);
    return;
  }
  frame.in_else = true;
  frame.taking = frame.outer && !frame.condition;
  define_label(run);
}

void close_if(FrontRun& run) {
  if (run.conditionals.stack.size() <= run.conditionals.base) {
    error(run, "endif without if");
    return;
  }
  run.conditionals.stack.pop_back();
  define_label(run);
}

}  // namespace

void do_conditional(FrontRun& run, const char*& at, int code) {
  show_address(run, false);
  switch (code) {
    // clang-format off
    case DIR_IF:
    case DIR_IFDEF:
    case DIR_IFNDEF: open_if(run, at, code); break;
    case DIR_ELSE:   open_else(run); break;
    case DIR_ENDIF:  close_if(run); break;
      // clang-format on
  }
}

void skip_statement(FrontRun& run) {
  if (run.fields.op.empty()) return;
  const OpEntry* row = MnemonicIndex::instance().find(run.fields.op);
  if (row == nullptr || row->cls != CL_DIRECTIVE || !is_conditional(row->code)) return;
  const char* at = run.fields.operand;
  do_conditional(run, at, row->code);
}

void start_pass_conditionals(FrontRun& run) {
  run.conditionals.stack.clear();
  run.conditionals.base = 0;
  run.conditionals.next = 0;
}

std::size_t begin_file_conditionals(FrontRun& run) {
  const std::size_t outer_base = run.conditionals.base;
  run.conditionals.base = run.conditionals.stack.size();
  return outer_base;
}

void end_file_conditionals(FrontRun& run, std::size_t outer_base, bool report_open) {
  while (run.conditionals.stack.size() > run.conditionals.base) {
    if (report_open)
      error(run, "No endif for the if on line %d", run.conditionals.stack.back().line);
    run.conditionals.stack.pop_back();
  }
  run.conditionals.base = outer_base;
}
