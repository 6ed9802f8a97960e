// driver/diagnostics.cpp: fatal, error, warn, info, debug and the plain trace write.
// The position prefix names the current patch file and line as they stand at the call.
#include "driver/diagnostics.hpp"

#include <cstdarg>
#include <cstdio>

#include "state.hpp"

namespace {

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

// Writes the file and line prefix, the kind word and the message, then a line end.
void report(const char* kind, const char* fmt, va_list args) {
  std::string line;
  if (N_files > 0 && Cfn >= 0 && Cfn <= N_files && static_cast<std::size_t>(Cfn) < Argv.size())
    line += "\"" + Argv[static_cast<std::size_t>(Cfn)] + "\", ";
  if (Line_num != 0) line += format("Line %d: ", Line_num);
  line += kind;
  line += vformat(fmt, args);
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace

std::string format(const char* fmt, ...) {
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
#define REPORT(kind)                  \
  do {                                \
    va_list args;                     \
    va_start(args, fmt);              \
    report(kind, fmt, args);          \
    va_end(args);                     \
  } while (0)

void error(const char* fmt, ...) {
  REPORT("Error: ");
  ++Err_count;
}

void warn(const char* fmt, ...) {
  if (Strict_flag) {
    // A statement that names a symbol defined further down has its true values only in
    // pass 2: its warnings are raised there, the others in pass 1; each counts as an error.
    if ((Pass == 1) == (Stmt_forward != 0)) return;
    REPORT("Warning: ");
    ++Err_count;
    return;
  }
  if (Pass > 1) return;
  REPORT("Warning: ");
}

void warn_any_pass(const char* fmt, ...) {
  REPORT("Warning: ");
  if (Strict_flag) ++Err_count;
}

void info(const char* fmt, ...) {
  if (Pass == 1 || Qflag) return;
  REPORT("");
}

void debug(const char* fmt, ...) {
  if (!DEBUG) return;
  REPORT("");
}

void trace(const char* fmt, ...) {
  if (!DEBUG) return;
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
}
