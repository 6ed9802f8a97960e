// front/conditionals.hpp: if, ifdef, ifndef, else and endif decide which lines are assembled.
// Every source file has its own frames: an if must end in the file where it began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "front/front_state.hpp"

// Outside every if for a new pass; pass 2 takes pass 1's outcomes from the first again.
void start_pass_conditionals(FrontRun& run);

// True while the lines read are assembled: outside every if, or in a branch that is taken.
inline bool assembling(FrontRun& run) {
  return run.conditionals.stack.empty() || run.conditionals.stack.back().taking;
}

// Runs the conditional directive code on the operand at at, in both passes, whether the
// line is assembled or not (a line that is not has its operand left unread).
void do_conditional(FrontRun& run, const char*& at, int code);
// Handles a statement line that is not assembled: only a conditional directive acts on it.
void skip_statement(FrontRun& run);

// Starts the frames of a file being read; returns the base to hand to end_file_conditionals.
std::size_t begin_file_conditionals(FrontRun& run);
// Reports every if the file left open (unless report_open is false), drops their frames and
// restores the including file's base. A macro expansion counts as a file here.
void end_file_conditionals(FrontRun& run, std::size_t outer_base, bool report_open = true);
