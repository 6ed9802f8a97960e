// m6809/as09_optimiser.hpp: as09's optimiser, on by default in the as09 syntax: jumps and calls
// become branches where a branch reaches, branches jumps where it does not.
#pragma once

#include "m6809/m6809_state.hpp"
#include "source_syntax.hpp"

// Whether the optimiser is on: only in a syntax that has one (as09), and there until a noopt line.
inline bool optimising(M6809Run& run) { return run.optimiser_on && line_rules(run).optimiser; }
// True in a syntax that has an optimiser when a noopt line turned it off: no operand takes the
// direct form unless '<' asks for it, and 0,r keeps a 5-bit zero offset.
inline bool optimiser_switched_off(M6809Run& run) {
  return !run.optimiser_on && line_rules(run).optimiser;
}
// Turns the optimiser on (opt) or off (noopt) from the next statement on.
inline void set_optimiser(M6809Run& run, bool on) { run.optimiser_on = on; }
// Puts the optimiser back on: the start of a pass.
inline void start_optimiser(M6809Run& run) { run.optimiser_on = true; }

// What a control transfer is, to the optimiser.
enum class Transfer : unsigned char {
  jump,  // jmp, lbra: may become bra (and a nop), jmp direct or extended
  call,  // jsr, lbsr: may become bsr, jsr direct or extended
};
// Encodes jmp/jsr (written with an address) or lbra/lbsr at at in the form the optimiser
// chooses.
void optimise_transfer(M6809Run& run, const char*& at, Transfer kind);
// Encodes a short branch (bra, bsr, bcc, ...; code its opcode), made long when a known target
// is out of its reach.
void optimise_short_branch(M6809Run& run, const char*& at, int code);
// Encodes a long conditional branch (code the opcode after the $10 prefix), made short when a
// known target is in short reach.
void optimise_long_conditional(M6809Run& run, const char*& at, int code);
