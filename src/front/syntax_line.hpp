// front/syntax_line.hpp: the syntax directive, which switches the syntax from the next line to
// the end of the current file.
#pragma once

#include "front/front_state.hpp"

#include <optional>

#include "source_syntax.hpp"

// Reads "syntax NAME" at at: the syntax named, or nothing after reporting an unknown name.
std::optional<Syntax> read_syntax_line(FrontRun& run, const char*& at);
