// symbols/evaluator.hpp: the expression evaluator.
// Strictly left to right, no precedence; records and replays forward references.
#pragma once

#include <cstdint>

// Evaluates the expression at Optr into Result, sets Force_byte and Force_word,
// and leaves Optr after the expression. Never fails; returns 1.
int eval();
// Returns the value of one term at Optr (unary minus applied) and steps over it.
int32_t get_term();
// Returns 1 for the eight operator characters "+-*/&%|^", else 0.
int is_op(int c);
