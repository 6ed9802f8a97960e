// driver/diagnostics.hpp: the five reporting routines and the plain trace write.
// All write to standard error; error/warn/info/debug prefix the current file and line.
#pragma once

#include <stdexcept>
#include <string>

#define CARTPATCH_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// Thrown by fatal(); main() prints "<program>: <message>\n\n" and exits with status 1.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ends the run: throws FatalError carrying the formatted message.
[[noreturn]] void fatal(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports an error in the source, in either pass, and counts it in Err_count.
void error(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports a warning while Pass is 1 or less, so a line seen twice warns once. In strict mode
// it counts as an error, and a statement that refers forward warns in pass 2 instead.
void warn(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports a warning whatever the pass: for the one warning only pass 2 can raise. In strict
// mode it counts as an error.
void warn_any_pass(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports progress while Pass is not 1 and quiet mode is off.
void info(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports a trace line, with position prefix, in debug mode.
void debug(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Writes a trace line straight to standard error, without prefix, in debug mode.
void trace(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// printf into a std::string.
std::string format(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
