// escapes.hpp: the backslash escapes of quoted text in the as09 syntax, shared by the
// character constants of expressions and the strings of the data directives.
#pragma once

#include <string>

#include "run_state.hpp"

// Reads one character of quoted text at p, a backslash escape taken whole, and steps over it,
// returning its byte: \n \r \t \\ \' \" \0 \a \b \e \f \v; \xHH (one or two hex digits, none
// giving 0); \1 to \999 (the byte of a decimal number of up to three digits, taken modulo 256,
// the first not 0). Any other byte after a backslash stands for itself. p must not stand at the
// NUL.
int read_quoted_char(const char*& p);

// Reads the quoted text at p (at its opening quote, ' or ") up to the same quote, escapes decoded,
// into text, and steps over it. Reports a missing closing quote, which leaves p at the NUL and
// returns false.
bool read_quoted_text(RunState& run, const char*& p, std::string& text);
