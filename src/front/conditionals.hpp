// front/conditionals.hpp: if, ifdef, ifndef, else and endif decide which lines are assembled.
// Every source file has its own frames: an if must end in the file where it began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One open if/ifdef/ifndef. Lines are assembled while the innermost frame's taking is true.
struct CondFrame {
  bool taking = false;     // the lines of the current branch are assembled
  bool outer = false;      // the lines around the if are assembled
  bool condition = false;  // the if's condition held
  bool in_else = false;    // its else has been met
  int32_t line = 0;        // line of the if, for the report of a missing endif
};
// The conditionals' state. Only conditionals.cpp changes it.
inline std::vector<CondFrame> Cond_stack;   // innermost last
inline std::size_t Cond_base = 0;           // frames below this belong to the including files
inline std::vector<uint8_t> Cond_outcomes;  // pass 1's outcome of each if/ifdef/ifndef, in order
inline std::size_t Cond_next = 0;           // next outcome pass 2 takes

// Outside every if for a new pass; pass 2 takes pass 1's outcomes from the first again.
void start_pass_conditionals();
// Forgets pass 1's outcomes too (a new run).
void reset_conditionals();

// True while the lines read are assembled: outside every if, or in a branch that is taken.
inline bool assembling() { return Cond_stack.empty() || Cond_stack.back().taking; }

// Runs the conditional directive code on the operand at at, in both passes, whether the
// line is assembled or not (a line that is not has its operand left unread).
void do_conditional(const char*& at, int code);
// Handles a statement line that is not assembled: only a conditional directive acts on it.
void skip_statement();

// Starts the frames of a file being read; returns the base to hand to end_file_conditionals.
std::size_t begin_file_conditionals();
// Reports every if the file left open (unless report_open is false), drops their frames and
// restores the including file's base. A macro expansion counts as a file here.
void end_file_conditionals(std::size_t outer_base, bool report_open = true);
