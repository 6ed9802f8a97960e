// diagnostics.hpp: fatal, error, warn, info and debug, the plain trace write, and the one path
// to standard error; a leaf every subsystem may use. During a run that path is a buffer.
#pragma once

#include <cstddef>
#include <cstdio>  // on MinGW, names the printf its C library gives (__MINGW_PRINTF_FORMAT)
#include <stdexcept>
#include <string>

#include "options.hpp"
#include "run_state.hpp"

// Format checks as for the C library's printf: on Windows MinGW's C99 printf (whose output is
// the same as glibc's), not the older one of the system's C library.
#ifdef __MINGW_PRINTF_FORMAT
#define CARTPATCH_PRINTF(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#else
#define CARTPATCH_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#endif
// Reports are rare beside the work that may raise them: callers keep them off their fast path.
#define CARTPATCH_COLD __attribute__((cold))

// Thrown by fatal(); run_guarded() prints "<program>: <message>\n\n" and returns status 1
// (an exit handler that catches one prints the same line).
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown when a counted error is the ERROR_LIMIT-th of the run: the pass stops there, as a pass
// with errors ends, after stop_at_error_limit() has said so.
struct ErrorLimitReached {};
// The errors a run reports before it stops: one typo in a macro called everywhere would else
// bury its first, useful message under thousands of copies.
constexpr int32_t ERROR_LIMIT = 100;
// Writes the line that says the run stopped at the error limit (no prefix, not counted).
void stop_at_error_limit(RunState& run);

// Ends the run: throws FatalError carrying the formatted message.
[[noreturn]] CARTPATCH_COLD void fatal(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);
// Reports an error in the source, in either pass, and counts it (error_count).
CARTPATCH_COLD void error(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Reports a warning outside pass 2 (the run counts as in pass 1 until pass 2 starts), so a line
// seen twice warns once. In strict mode it counts as an error, and a statement that refers
// forward (mark_statement_forward) warns in pass 2 instead.
CARTPATCH_COLD void warn(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Reports a warning whatever the pass: for the one warning only pass 2 can raise. In strict
// mode it counts as an error.
CARTPATCH_COLD void warn_any_pass(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Errors counted in this run: error() calls, warnings in strict mode, and count_error(). The
// ERROR_LIMIT-th throws ErrorLimitReached once it is reported.
int32_t error_count(const RunState& run);
// The errors that were warnings counted in strict mode.
int32_t strict_warning_count(const RunState& run);
// Counts an error reported otherwise (a patch file that cannot be read).
void count_error(RunState& run);
// Starts a statement: it refers to no name defined further down until marked.
void begin_statement_warnings(RunState& run);
// Marks the statement being assembled as one that names a symbol pass 1 had not yet seen: its
// values are final only in pass 2, so in strict mode its warnings wait for that pass.
void mark_statement_forward(RunState& run);
// Reports a warning about the whole image, whatever the pass, without a line number in its
// prefix. In strict mode it counts as an error.
CARTPATCH_COLD void warn_about_image(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Reports progress outside pass 1 (so after the ROM checks, not before) unless quiet mode is on.
void info(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Reports a trace line, with position prefix, in debug mode.
CARTPATCH_COLD void debug(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Writes a trace line straight to standard error, without prefix (use trace()).
CARTPATCH_COLD void trace_write(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Writes a trace line in debug mode. The run's debug option is tested first, so with debug mode
// off no argument is formatted and no function is called.
#define trace(run, ...) ((run).options.debug ? trace_write(run, __VA_ARGS__) : void())
// printf into a std::string.
std::string string_printf(const char* fmt, ...) CARTPATCH_PRINTF(1, 2);

// Writes to standard error: at once, or into the buffer while buffering is on.
void stderr_write(RunState& run, const char* text, std::size_t length);
// printf to standard error through stderr_write.
void stderr_printf(RunState& run, const char* fmt, ...) CARTPATCH_PRINTF(2, 3);
// Turns buffering of standard error on, or flushes the buffer and turns it off.
void buffer_stderr(RunState& run, bool on);
// Writes out what the buffer of run holds below the C library: safe in a signal or console
// handler.
void flush_stderr_buffer(RunState& run);
// Sends every message of run to sink instead of standard error (a sink whose
// write is nullptr drops them): the one place where messages go, which tests and fuzz targets
// replace.
void send_messages_to(RunState& run, MessageSink sink);
