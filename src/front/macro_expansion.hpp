// front/macro_expansion.hpp: macro calls. A call line is listed first; then each line of the
// body, its arguments put in, is assembled as a statement of its own, up to endm or exitm.
#pragma once

#include "front/front_state.hpp"

#include <cstdint>

struct Macro;

constexpr int32_t MACRO_DEPTH_MAX = 64;     // expansions open at once: calls within calls
constexpr int32_t MACRO_CALLS_MAX = 65536;  // expansions in one pass
// Lines expanded in one pass, four times as many as the 6809 has addresses: with the call
// limit alone, a few lines that call a long body 65,536 times would still take minutes.
constexpr int32_t MACRO_LINES_MAX = 1 << 18;

// No call pending or open, none counted yet (a new pass).
void start_pass_expansions(FrontRun& run);

// The call of macro on the current line, its arguments at at (moved over): noted, and
// expanded by expand_pending_call() once the line is listed. A label on the line is an error.
void call_macro(FrontRun& run, const Macro& macro, const char*& at);
// True when the line just assembled called a macro.
bool macro_call_pending(FrontRun& run);
// Expands the pending call: numbers it, reads its body lines as statements in the syntax of
// the definition, then gives back the reading position. A call nested deeper than
// MACRO_DEPTH_MAX, past MACRO_CALLS_MAX in the pass, or a line past MACRO_LINES_MAX is an
// error and ends every open expansion; past the last two, the pass expands nothing more.
void expand_pending_call(FrontRun& run);

// macro, endm, exitm and local, the directives code names, on the current line: a definition
// starts; endm outside one is an error; exitm ends the expansion the line belongs to; local
// makes the names at at unique to it. exitm and local outside an expansion are errors.
void do_macro_directive(FrontRun& run, const char*& at, int code);
