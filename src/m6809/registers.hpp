// m6809/registers.hpp: register names, the keyword matcher shared by the encoders and opt,
// and the single-character steps of the operand scanners.
// Register codes are the 6809's own post-byte numbers for exg/tfr; 12 stands for PCR.
#pragma once

#include "run_state.hpp"

enum : int {
  REG_NONE = -1,
  REG_D = 0,
  REG_X = 1,
  REG_Y = 2,
  REG_U = 3,
  REG_S = 4,
  REG_PC = 5,
  REG_A = 8,
  REG_B = 9,
  REG_CC = 10,
  REG_DP = 11,
  REG_PCR = 12,
};

// Returns 1 when text begins with keyword (any case) followed by NUL or one of " \t\n,+-];*".
int head(const char* text, const char* keyword);
// Returns the register code of the name at text, or REG_NONE.
int regnum(const RunState& run, const char* text);
// Steps at over consecutive ASCII letters, '.' and '_', never past the terminating NUL.
void skip_register_name(const char*& at);
// Returns the character at at and steps over it, unless it is the terminating NUL (then 0).
char take_char(const char*& at);
// Steps at over the character c when it stands there.
void skip_char(const char*& at, char c);
