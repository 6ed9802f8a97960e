// directives/assertions.hpp: assert, error and warning, the checks a patch makes of itself.
// Each reports in pass 2 only, once, where every forward reference has its value.
#pragma once

#include "directives/directives_state.hpp"

// assert expr[,"message"]: an error when the value is 0, naming the message when one is given.
// Anything after the expression other than the message is an error, so that a typo cannot
// make an assertion pass.
void do_assert(DirectivesRun& run, const char*& at);
// error "message", warning "message": reports the text as an error or a warning.
void do_error(DirectivesRun& run, const char*& at);
void do_warning(DirectivesRun& run, const char*& at);
