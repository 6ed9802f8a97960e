// symbols/symbol_reports.cpp: the symbol file and the cross-reference file.
// Both list the symbols in byte-wise name order; in debug mode the cross-reference walk is
// traced through the binary search tree of the names taken in definition order.
#include "symbols/symbol_reports.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "symbols/symbol_table.hpp"

namespace {

constexpr std::size_t REFS_FIRST_LINE = 10;  // reference numbers on a symbol's first line
constexpr std::size_t REFS_NEXT_LINE = 11;   // on each continuation line
constexpr int CONTINUATION_INDENT = 22;      // blanks that start a continuation line
constexpr int NO_CHILD = -1;

// Returns true when symbol a's name sorts before symbol b's: byte-wise as unsigned
// characters, a prefix first. strcmp() compares that way up to the first NUL, which ends
// every name the field splitter makes; only names equal that far need their whole length.
bool name_before(const SymbolsRun& run, uint32_t a, uint32_t b) {
  const SymNode& x = run.symbols.nodes[a];
  const SymNode& y = run.symbols.nodes[b];
  const int order =
      std::strcmp(run.symbols.names.data() + x.name, run.symbols.names.data() + y.name);
  return order != 0 ? order < 0 : symbol_name(run, x) < symbol_name(run, y);
}

// Returns the indices of the symbols sorted by name, sorting only when the table has grown:
// symbols are never removed, so an order as long as the table is up to date, and both
// reports share one sort.
const std::vector<uint32_t>& sorted_symbols(SymbolsRun& run) {
  std::vector<uint32_t>& sorted = run.symbols.by_name;
  if (sorted.size() == run.symbols.nodes.size()) return sorted;
  sorted.resize(run.symbols.nodes.size());
  std::iota(sorted.begin(), sorted.end(), 0u);
  std::sort(sorted.begin(), sorted.end(),
            [&run](uint32_t a, uint32_t b) { return name_before(run, a, b); });
  return sorted;
}

// The plain binary search tree that inserting the names in definition order builds: the
// Cartesian tree of the sorted names with the definition order, the node index, as priority
// (earliest at the root). Children are indices into the sorted list.
struct ArrivalTree {
  explicit ArrivalTree(SymbolsRun& run) : sorted(sorted_symbols(run)) {}
  const std::vector<uint32_t>& sorted;
  std::vector<int> left, right;
  int root = NO_CHILD;
};

// Builds the arrival tree in one pass over the sorted names with a stack of the right spine.
ArrivalTree build_arrival_tree(SymbolsRun& run) {
  ArrivalTree tree(run);
  const int count = static_cast<int>(tree.sorted.size());
  tree.left.assign(tree.sorted.size(), NO_CHILD);
  tree.right.assign(tree.sorted.size(), NO_CHILD);
  std::vector<int> spine;
  for (int i = 0; i < count; ++i) {
    int last_popped = NO_CHILD;
    while (!spine.empty() && tree.sorted[spine.back()] > tree.sorted[i]) {
      last_popped = spine.back();
      spine.pop_back();
    }
    tree.left[i] = last_popped;
    if (!spine.empty()) tree.right[spine.back()] = i;
    spine.push_back(i);
  }
  if (!spine.empty()) tree.root = spine.front();
  return tree;
}

// Writes one symbol's head and its reference lines, wrapped at 10 then 11 numbers.
void write_cross_entry(SymbolsRun& run, const SymNode& sym) {
  const char* name = symbol_name(run, sym).data();
  const auto value = static_cast<unsigned>(sym.value);
  std::fprintf(run.files.xref, "%-10s %04x *", name, value);
  if (run.options.debug) info(run, "         cross %-10s %04x *", name, value);
  std::size_t written = 0;
  for_each_reference(run, sym, [&run, &written](int32_t line) {
    if (written >= REFS_FIRST_LINE && (written - REFS_FIRST_LINE) % REFS_NEXT_LINE == 0)
      std::fprintf(run.files.xref, "\n%*s", CONTINUATION_INDENT, "");
    std::fprintf(run.files.xref, "%04d ", line);
    ++written;
  });
  std::fputc('\n', run.files.xref);
}

// Enters one subtree of the walk: traces it, and keeps a non-empty one for its left side.
void enter(SymbolsRun& run, int node, std::vector<std::pair<int, bool>>& pending) {
  if (run.options.debug) info(run, "Entering cross");
  if (node != NO_CHILD) pending.emplace_back(node, false);
}

}  // namespace

void write_symbol_file(SymbolsRun& run) {
  for (const uint32_t index : sorted_symbols(run)) {
    const SymNode& sym = run.symbols.nodes[index];
    std::fprintf(run.files.symbols, "%-10s %04x\n", symbol_name(run, sym).data(),
                 static_cast<unsigned>(sym.value));
  }
}

void write_xref_file(SymbolsRun& run) {
  if (!run.options.debug) {
    for (const uint32_t index : sorted_symbols(run))
      write_cross_entry(run, run.symbols.nodes[index]);
    return;
  }
  // The debug trace enters every subtree of the arrival tree, the empty ones too, so the
  // walk is made in order on that tree, with an explicit stack: a tree built from sorted
  // names is one long chain.
  const ArrivalTree tree = build_arrival_tree(run);
  std::vector<std::pair<int, bool>> pending;  // node, left side already entered
  enter(run, tree.root, pending);
  while (!pending.empty()) {
    auto& [node, left_entered] = pending.back();
    if (!left_entered) {
      left_entered = true;
      enter(run, tree.left[node], pending);
      continue;
    }
    const int visited = node;
    pending.pop_back();
    write_cross_entry(run, run.symbols.nodes[tree.sorted[visited]]);
    enter(run, tree.right[visited], pending);
  }
}
