// source_syntax.hpp: which syntax is in force on the line being read, and the syntaxes' names.
// The front end switches it; every reader of operands asks for its rules.
#pragma once

#include <optional>
#include <string_view>

#include "run_state.hpp"
#include "source_syntax_kind.hpp"
#include "syntax_rules.hpp"

// The rules of the syntax the line being read is in. A patch file starts in the run's syntax
// (Options::syntax), an included file in its includer's, and a syntax line switches it for the
// rest of its file.
inline const SyntaxRules& line_rules(const RunState& run) {
  return syntax_rules(run.position.syntax);
}

// The syntax a name (any letter case) stands for; none for a name that is neither.
std::optional<Syntax> syntax_named(std::string_view name);
