// source_syntax.hpp: which syntax is in force on the line being read, and the syntaxes' names.
// The front end switches it; every reader of operands asks.
#pragma once

#include <optional>
#include <string_view>

#include "run_state.hpp"
#include "source_syntax_kind.hpp"

// True while the line being read is in the as09 syntax. A patch file starts in the run's syntax
// (Options::syntax), an included file in its includer's, and a syntax line switches it for the
// rest of its file.
inline bool as09_syntax() { return this_run().position.syntax == Syntax::as09; }

// The syntax a name (any letter case) stands for; none for a name that is neither.
std::optional<Syntax> syntax_named(std::string_view name);
