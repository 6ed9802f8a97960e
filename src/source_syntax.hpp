// source_syntax.hpp: the two ways a source can be written, classic and as09, and which one is
// in force on the line being read. The front end switches it; every reader of operands asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class Syntax : uint8_t { classic, as09 };

// The syntax of the line being read. Changed by the front end only: a patch file starts in
// the run's syntax (Options::syntax), an included file in its includer's, and a syntax line
// switches it for the rest of its file.
inline Syntax Source_syntax = Syntax::classic;

// True while the line being read is in the as09 syntax.
inline bool as09_syntax() { return Source_syntax == Syntax::as09; }

// The syntax a name (any letter case) stands for; none for a name that is neither.
std::optional<Syntax> syntax_named(std::string_view name);
