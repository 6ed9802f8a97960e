// front/conditionals.cpp: the stack of open ifs. Pass 1 decides each ifdef and ifndef from
// the names defined so far; pass 2, where every name is known, replays those answers.
#include "front/conditionals.hpp"

#include <string>

#include "directives/directive_table.hpp"
#include "driver/diagnostics.hpp"
#include "front/mnemonic_index.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/name_chars.hpp"
#include "symbols/symbol_table.hpp"

namespace {

// The label of a conditional line names the location where the lines after it begin, so it
// is defined only when those lines are assembled.
void define_label() {
  if (!Label.empty() && assembling()) install(std::string(Label), Pc);
}

// if: any value but 0 is true. The lines chosen must be the same in both passes, so the value
// must be known in pass 1.
bool condition_holds() {
  eval();
  if (Stmt_forward) {
    error("Condition must be known in pass 1");
    return false;
  }
  return Result != 0;
}

// ifdef and ifndef: whether the name at Optr was defined on a line above this one.
bool defined_above() {
  const char* const start = Optr;
  while (is_name_char(static_cast<unsigned char>(*Optr))) ++Optr;
  const std::string name(start, static_cast<std::size_t>(Optr - start));
  if (name.empty() || !is_name_start(static_cast<unsigned char>(name[0]))) {
    error("Missing symbol name");
    return false;
  }
  if (Pass == 1) {
    // In pass 1 the table holds exactly the names defined above, and a miss is no error.
    const bool defined = lookup(name) != nullptr;
    Ifdef_outcomes.push_back(defined ? 1 : 0);
    return defined;
  }
  return Ifdef_next < Ifdef_outcomes.size() && Ifdef_outcomes[Ifdef_next++] != 0;
}

void open_if(int code) {
  CondFrame frame;
  frame.outer = assembling();
  frame.line = Line_num;
  if (frame.outer) {
    define_label();
    frame.condition = code == DIR_IF ? condition_holds() : defined_above() == (code == DIR_IFDEF);
  }
  frame.taking = frame.outer && frame.condition;
  Cond_stack.push_back(frame);
}

void open_else() {
  if (Cond_stack.size() <= Cond_base) {
    error("else without if");
    return;
  }
  CondFrame& frame = Cond_stack.back();
  if (frame.in_else) {
    error("Second else for the if on line %d", frame.line);
    return;
  }
  frame.in_else = true;
  frame.taking = frame.outer && !frame.condition;
  define_label();
}

void close_if() {
  if (Cond_stack.size() <= Cond_base) {
    error("endif without if");
    return;
  }
  Cond_stack.pop_back();
  define_label();
}

}  // namespace

void do_conditional(int code) {
  P_force = 0;
  switch (code) {
    case DIR_IF:
    case DIR_IFDEF:
    case DIR_IFNDEF: open_if(code); break;
    case DIR_ELSE:   open_else(); break;
    case DIR_ENDIF:  close_if(); break;
  }
}

void skip_statement() {
  if (Op.empty()) return;
  const OpEntry* row = mne_look(Op);
  if (row != nullptr && row->cls == CL_DIRECTIVE && is_conditional(row->code))
    do_conditional(row->code);
}

std::size_t begin_file_conditionals() {
  const std::size_t outer_base = Cond_base;
  Cond_base = Cond_stack.size();
  return outer_base;
}

void end_file_conditionals(std::size_t outer_base) {
  while (Cond_stack.size() > Cond_base) {
    error("No endif for the if on line %d", Cond_stack.back().line);
    Cond_stack.pop_back();
  }
  Cond_base = outer_base;
}
