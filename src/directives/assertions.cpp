// directives/assertions.cpp: assert, error and warning. The expression is evaluated in both
// passes, so that its forward references are recorded in pass 1 and met again in pass 2.
#include "directives/assertions.hpp"

#include <string>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "scanning.hpp"
#include "symbols/evaluator.hpp"

namespace {

constexpr char MESSAGE_TOO_LONG[] = "Message too long";

// Reads the quoted message at at; false after reporting a missing or broken one.
bool read_message(DirectivesRun& run, const char*& at, std::string& message) {
  if (*at == '\0') {
    error(run, "Missing message");
    return false;
  }
  const char* after = read_quoted(run, at, message, MESSAGE_TOO_LONG);
  if (after == nullptr) return false;
  at = after;
  return true;
}

}  // namespace

void do_assert(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  const Value condition = eval(run, at);
  std::string message;
  bool well_formed = true;
  if (*at == ',') {
    ++at;
    well_formed = read_message(run, at, message);
  }
  const char* rest = skip_white(at);
  if (well_formed && *rest != '\0' && *rest != ';') {
    error(run, "Unexpected text after assertion: %s", rest);
    at += std::char_traits<char>::length(at);
    return;
  }
  if (!well_formed || run.pass != 2 || condition.value != 0) return;
  if (message.empty())
    error(run, "Assertion failed");
  else
    error(run, "Assertion failed: %s", message.c_str());
}

void do_error(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  std::string message;
  if (read_message(run, at, message) && run.pass == 2) error(run, "%s", message.c_str());
}

void do_warning(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  std::string message;
  if (read_message(run, at, message) && run.pass == 2) warn_any_pass(run, "%s", message.c_str());
}
