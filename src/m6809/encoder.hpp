// m6809/encoder.hpp: the addressing-mode classifier and the encoder of every instruction class.
// Bytes are emitted as they are produced, so the location counter moves during an instruction's
// encoding.
#pragma once

#include <cstdint>

#include "m6809/m6809_state.hpp"
#include "m6809/operand_forms.hpp"
#include "symbols/evaluator.hpp"

enum : int {
  MODE_IMMEDIATE = 0,
  MODE_INDEXED = 1,
  MODE_EXT_INDIRECT = 2,
  MODE_DIRECT_OR_EXTENDED = 3,
};

// The start of a pass: the page of the run's syntax (0, or none in as09), the optimiser on.
void start_encoder_pass(M6809Run& run, int pass);

// Returns the addressing mode the operand field is written in, from its first character and
// the first comma outside character constants (before a blank in the classic syntax).
int classify_operand(M6809Run& run, const char* operand);

// True when an instruction of class cls whose operand is a value has none, or only '#' (a
// comment is no operand): it would otherwise assemble a 0 nobody wrote. Instructions whose mode
// check already refuses such an operand (andcc alone, sta #), the inherent ones and those that
// name registers are left to their own checks.
bool operand_missing(const char* operand, uint8_t cls);
// Encodes one instruction of class cls with base opcode code from the operand at at, the start
// of the operand field.
void do_op(M6809Run& run, const char*& at, int code, uint8_t cls);
// Encodes the instructions the as09 syntax writes its own way (nop n, swi n, and the jumps,
// calls and branches its optimiser chooses the form of), as do_op would be asked to; returns
// false, having done nothing, for every other one.
bool do_as09_form(M6809Run& run, const char*& at, int code, uint8_t cls);
// Encodes the general addressing modes for an opcode whose immediate form is code.
void do_gen(M6809Run& run, const char*& at, int code, int mode);
