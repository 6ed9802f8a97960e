// source_syntax.cpp: the names of the syntaxes, as --syntax=NAME and the syntax directive
// take them.
#include "source_syntax.hpp"

#include "ascii_case.hpp"

namespace {

struct SyntaxName {
  std::string_view name;
  Syntax syntax;
};

constexpr SyntaxName SYNTAX_NAMES[] = {
    // clang-format off
    // name       syntax
    {"classic",   Syntax::classic},
    {"as09",      Syntax::as09},
    // clang-format on
};

}  // namespace

std::optional<Syntax> syntax_named(std::string_view name) {
  for (const SyntaxName& entry : SYNTAX_NAMES)
    if (same_but_case(entry.name, name)) return entry.syntax;
  return std::nullopt;
}
