// symbols/evaluator.hpp: the expression evaluator.
// Classic (left to right) or as09 (C precedence); records and replays forward references.
#pragma once

#include <cstdint>

#include "symbols/symbols_state.hpp"

// The operand size an expression asks for: '<' before it asks for the short form, '>' or a
// name not yet defined in pass 1 for the 16-bit form; otherwise the value decides.
enum class SizeChoice : uint8_t { none, byte, word };

// What evaluating one expression gives.
struct Value {
  int32_t value = 0;
  SizeChoice size = SizeChoice::none;
  int forward_terms = 0;  // terms that name a symbol pass 1 had not yet seen

  // Whether the expression used a forward reference.
  bool forward() const { return forward_terms > 0; }
};

// What a name that is not defined on a line above counts as: a forward reference (0 in pass 1,
// its value in pass 2; never defined is an error), or, for an if in the as09 syntax, 0 in both
// passes without an error.
enum class UnknownName : uint8_t { forward, zero };

// Evaluates the expression at text, in the syntax of the line being read, and leaves text after
// it. Never fails: an empty term counts 0, and what cannot be read is left for the caller. A
// forward reference also marks the statement (mark_statement_forward).
Value eval(SymbolsRun& run, const char*& text, UnknownName unknown = UnknownName::forward);
