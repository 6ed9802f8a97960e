// diagnostics.cpp: fatal, error, warn, info, debug, the plain trace write, and the
// standard-error buffer. The position prefix names the current source and line at the call.
#include "diagnostics.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "options.hpp"
#include "plain_format.hpp"
#include "platform/standard_streams.hpp"

namespace {

// Formats into a stack buffer, or a string when the text is longer, then writes it. The
// plain conversions of traces are formatted without the C library.
void vwrite(RunState& run, const char* fmt, va_list args) {
  char text[512];
  va_list copy;
  va_copy(copy, args);
  const int plain = format_plain(text, sizeof text, fmt, copy);
  va_end(copy);
  if (plain >= 0) {
    if (plain > 0) stderr_write(run, text, static_cast<std::size_t>(plain));
    return;
  }
  va_copy(copy, args);
  const int length = std::vsnprintf(text, sizeof text, fmt, copy);
  va_end(copy);
  if (length <= 0) return;
  if (static_cast<std::size_t>(length) < sizeof text) {
    stderr_write(run, text, static_cast<std::size_t>(length));
    return;
  }
  std::string longer(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(longer.data(), longer.size() + 1, fmt, args);
  stderr_write(run, longer.data(), longer.size());
}

std::string vformat(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  return text;
}

// Writes the file and line prefix (the line left out when with_line is false), the kind word
// and the message, then a line end. On an expanded line the prefix names the call's line,
// then the macro and the body line.
void report(RunState& run, const char* kind, const char* fmt, va_list args, bool with_line = true) {
  std::string line;
  if (const char* name = source_name(run)) {
    line += '"';
    line += name;
    line += "\", ";
  }
  if (with_line && run.position.line_number != 0) {
    line += string_printf("Line %d", run.position.line_number);
    // A line a macro expansion produced also names the body line it came from.
    if (run.position.expanded_from.macro != nullptr)
      line += string_printf(" (macro %s, \"%s\", Line %d)", run.position.expanded_from.macro,
                            run.position.expanded_from.file, run.position.expanded_from.line);
    line += ": ";
  }
  line += kind;
  line += vformat(fmt, args);
  line += '\n';
  stderr_write(run, line.data(), line.size());
}

// Counts one error; the ERROR_LIMIT-th stops the pass.
void count_one(RunState& run) {
  if (++run.diagnostics.errors == ERROR_LIMIT) throw ErrorLimitReached{};
}

// Counts a warning that strict mode makes an error.
void count_strict_warning(RunState& run) {
  ++run.diagnostics.strict_warnings;
  count_one(run);
}

}  // namespace

std::string string_printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat(fmt, args);
  va_end(args);
  return text;
}

void fatal(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string message = vformat(fmt, args);
  va_end(args);
  throw FatalError(message);
}

// Formats the caller's arguments into one prefixed report line of the given kind.
#define REPORT(kind)              \
  do {                            \
    va_list args;                 \
    va_start(args, fmt);          \
    report(run, kind, fmt, args); \
    va_end(args);                 \
  } while (0)

void error(RunState& run, const char* fmt, ...) {
  REPORT("Error: ");
  count_one(run);
}

void warn(RunState& run, const char* fmt, ...) {
  if (run.options.strict) {
    // A statement that names a symbol defined further down has its true values only in
    // pass 2: its warnings are raised there, the others in pass 1; each counts as an error.
    if ((run.pass == 1) == run.diagnostics.statement_forward) return;
    REPORT("Warning: ");
    count_strict_warning(run);
    return;
  }
  if (run.pass > 1) return;
  REPORT("Warning: ");
}

int32_t error_count(const RunState& run) { return run.diagnostics.errors; }

int32_t strict_warning_count(const RunState& run) { return run.diagnostics.strict_warnings; }

void count_error(RunState& run) { count_one(run); }

void stop_at_error_limit(RunState& run) {
  stderr_printf(run, "Too many errors: stopping after %d\n", static_cast<int>(ERROR_LIMIT));
}

void begin_statement_warnings(RunState& run) { run.diagnostics.statement_forward = false; }

void mark_statement_forward(RunState& run) { run.diagnostics.statement_forward = true; }

void warn_about_image(RunState& run, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  report(run, "Warning: ", fmt, args, false);
  va_end(args);
  if (run.options.strict) count_strict_warning(run);
}

void warn_any_pass(RunState& run, const char* fmt, ...) {
  REPORT("Warning: ");
  if (run.options.strict) count_strict_warning(run);
}

void info(RunState& run, const char* fmt, ...) {
  if (run.pass == 1 || run.options.quiet) return;
  REPORT("");
}

void debug(RunState& run, const char* fmt, ...) {
  if (!run.options.debug) return;
  REPORT("");
}

void trace_write(RunState& run, const char* fmt, ...) {
  if (!run.options.debug) return;
  va_list args;
  va_start(args, fmt);
  vwrite(run, fmt, args);
  va_end(args);
}

void stderr_write(RunState& run, const char* text, std::size_t length) {
  DiagnosticsState& state = run.diagnostics;
  if (state.has_sink) {
    if (state.sink.write != nullptr) state.sink.write(state.sink.context, text, length);
    return;
  }
  if (!state.buffered) {
    std::fwrite(text, 1, length, stderr);
    return;
  }
  if (length > STDERR_BUFFER_SIZE - state.length) flush_stderr_buffer(run);
  if (length > STDERR_BUFFER_SIZE) {
    write_standard_error(text, length);
    return;
  }
  std::memcpy(state.buffer + state.length, text, length);
  state.length += length;
}

void stderr_printf(RunState& run, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vwrite(run, fmt, args);
  va_end(args);
}

void buffer_stderr(RunState& run, bool on) {
  if (!on) flush_stderr_buffer(run);
  run.diagnostics.buffered = on;
}

void flush_stderr_buffer(RunState& run) {
  const std::size_t length = run.diagnostics.length;
  run.diagnostics.length = 0;
  write_standard_error(run.diagnostics.buffer, length);
}

void send_messages_to(RunState& run, MessageSink sink) {
  run.diagnostics.sink = sink;
  run.diagnostics.has_sink = true;
}
