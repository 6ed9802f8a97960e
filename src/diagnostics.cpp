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
void vwrite(const char* fmt, va_list args) {
  char text[512];
  va_list copy;
  va_copy(copy, args);
  const int plain = format_plain(text, sizeof text, fmt, copy);
  va_end(copy);
  if (plain >= 0) {
    if (plain > 0) stderr_write(text, static_cast<std::size_t>(plain));
    return;
  }
  va_copy(copy, args);
  const int length = std::vsnprintf(text, sizeof text, fmt, copy);
  va_end(copy);
  if (length <= 0) return;
  if (static_cast<std::size_t>(length) < sizeof text) {
    stderr_write(text, static_cast<std::size_t>(length));
    return;
  }
  std::string longer(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(longer.data(), longer.size() + 1, fmt, args);
  stderr_write(longer.data(), longer.size());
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
void report(const char* kind, const char* fmt, va_list args, bool with_line = true) {
  std::string line;
  if (const char* name = source_name()) {
    line += '"';
    line += name;
    line += "\", ";
  }
  if (with_line && this_run().position.line_number != 0) {
    line += string_printf("Line %d", this_run().position.line_number);
    // A line a macro expansion produced also names the body line it came from.
    if (this_run().position.expanded_from.macro != nullptr)
      line += string_printf(" (macro %s, \"%s\", Line %d)", this_run().position.expanded_from.macro,
                            this_run().position.expanded_from.file,
                            this_run().position.expanded_from.line);
    line += ": ";
  }
  line += kind;
  line += vformat(fmt, args);
  line += '\n';
  stderr_write(line.data(), line.size());
}

// Counts one error; the ERROR_LIMIT-th stops the pass.
void count_one() {
  if (++this_run().diagnostics.errors == ERROR_LIMIT) throw ErrorLimitReached{};
}

// Counts a warning that strict mode makes an error.
void count_strict_warning() {
  ++this_run().diagnostics.strict_warnings;
  count_one();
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
#define REPORT(kind)         \
  do {                       \
    va_list args;            \
    va_start(args, fmt);     \
    report(kind, fmt, args); \
    va_end(args);            \
  } while (0)

void error(const char* fmt, ...) {
  REPORT("Error: ");
  count_one();
}

void warn(const char* fmt, ...) {
  if (this_run().options.strict) {
    // A statement that names a symbol defined further down has its true values only in
    // pass 2: its warnings are raised there, the others in pass 1; each counts as an error.
    if ((this_run().pass == 1) == this_run().diagnostics.statement_forward) return;
    REPORT("Warning: ");
    count_strict_warning();
    return;
  }
  if (this_run().pass > 1) return;
  REPORT("Warning: ");
}

int32_t error_count() { return this_run().diagnostics.errors; }

int32_t strict_warning_count() { return this_run().diagnostics.strict_warnings; }

void count_error() { count_one(); }

void stop_at_error_limit() {
  stderr_printf("Too many errors: stopping after %d\n", static_cast<int>(ERROR_LIMIT));
}

void begin_statement_warnings() { this_run().diagnostics.statement_forward = false; }

void mark_statement_forward() { this_run().diagnostics.statement_forward = true; }

void warn_about_image(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  report("Warning: ", fmt, args, false);
  va_end(args);
  if (this_run().options.strict) count_strict_warning();
}

void warn_any_pass(const char* fmt, ...) {
  REPORT("Warning: ");
  if (this_run().options.strict) count_strict_warning();
}

void info(const char* fmt, ...) {
  if (this_run().pass == 1 || this_run().options.quiet) return;
  REPORT("");
}

void debug(const char* fmt, ...) {
  if (!this_run().options.debug) return;
  REPORT("");
}

void trace_write(const char* fmt, ...) {
  if (!this_run().options.debug) return;
  va_list args;
  va_start(args, fmt);
  vwrite(fmt, args);
  va_end(args);
}

void stderr_write(const char* text, std::size_t length) {
  DiagnosticsState& state = this_run().diagnostics;
  if (state.has_sink) {
    if (state.sink.write != nullptr) state.sink.write(state.sink.context, text, length);
    return;
  }
  if (!state.buffered) {
    std::fwrite(text, 1, length, stderr);
    return;
  }
  if (length > STDERR_BUFFER_SIZE - state.length) flush_stderr_buffer();
  if (length > STDERR_BUFFER_SIZE) {
    write_standard_error(text, length);
    return;
  }
  std::memcpy(state.buffer + state.length, text, length);
  state.length += length;
}

void stderr_printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vwrite(fmt, args);
  va_end(args);
}

void buffer_stderr(bool on) {
  if (!on) flush_stderr_buffer();
  this_run().diagnostics.buffered = on;
}

void flush_stderr_buffer() {
  RunState* const run = current_run_slot();
  if (run == nullptr) return;
  const std::size_t length = run->diagnostics.length;
  run->diagnostics.length = 0;
  write_standard_error(run->diagnostics.buffer, length);
}

void send_messages_to(MessageSink sink) {
  this_run().diagnostics.sink = sink;
  this_run().diagnostics.has_sink = true;
}
