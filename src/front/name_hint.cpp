// front/name_hint.cpp: the nearest known name to a misspelt op, by edit distance over the
// instruction table, the directive table and the macros defined so far.
#include "front/name_hint.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "ascii_case.hpp"
#include "directives/directive_table.hpp"
#include "front/macro_table.hpp"
#include "m6809/instruction_table.hpp"
#include "source_syntax.hpp"
#include "syntax_rules.hpp"

namespace {

constexpr int HINT_EDITS_MAX = 2;  // nearer than this, a name is taken for a typo

// The best candidate so far; a later one must be strictly nearer to replace it.
struct Nearest {
  std::string_view written;
  std::string_view name;
  int edits = HINT_EDITS_MAX + 1;

  void consider(std::string_view candidate) {
    const int d = edit_distance(written, candidate, HINT_EDITS_MAX);
    if (d < edits) {
      edits = d;
      name = candidate;
    }
  }
};

}  // namespace

int edit_distance(std::string_view a, std::string_view b, int limit) {
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > static_cast<std::size_t>(limit)) return limit + 1;
  // One row of the classic table: row[j] is the distance from a's prefix read so far to b[0..j).
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    int smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      const int substitution = diagonal + (ascii_lower(a[i - 1]) == ascii_lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
      smallest = std::min(smallest, row[j]);
    }
    if (smallest > limit) return limit + 1;
  }
  return std::min(row[b.size()], limit + 1);
}

std::string nearest_name(FrontRun& run, std::string_view written) {
  const std::vector<std::string_view> macros = macro_names(run);
  // Macro names keep their letter case, so a call in another case is the likeliest slip.
  for (std::string_view name : macros)
    if (same_but_case(name, written)) return std::string(name);
  Nearest nearest{written, {}};
  for (const OpEntry& row : table) nearest.consider(row.mnemonic);
  for (const OpEntry& row : pseudo) {
    const std::string_view name = row.mnemonic;
    // "=" is no word to suggest, and a directive of another syntax means nothing here.
    if (name == "=" || !in_syntax(row.syntaxes, line_rules(run).syntax)) continue;
    nearest.consider(name);
  }
  for (std::string_view name : macros) nearest.consider(name);
  return std::string(nearest.name);
}
