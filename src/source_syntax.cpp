// source_syntax.cpp: the names of the syntaxes, as --syntax=NAME and the syntax directive
// take them.
#include "source_syntax.hpp"

#include <cstddef>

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

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<Syntax> syntax_named(std::string_view name) {
  for (const SyntaxName& entry : SYNTAX_NAMES)
    if (same_ignoring_case(entry.name, name)) return entry.syntax;
  return std::nullopt;
}
