// symbols/symbol_table.hpp: the symbol table, a hash table over symbols in definition order.
// Pass 1 defines every label; pass 2 re-checks each value and records the lines that use it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pod_array.hpp"

constexpr uint32_t NO_USE = UINT32_MAX;  // a symbol without pass-2 uses

struct SymNode {
  uint32_t name = 0;  // offset of the name and its NUL in Symbols.names
  int32_t value = 0;
  int32_t line = 0;                // defining line: the first reference
  uint32_t last_use = NO_USE;      // newest pass-2 use in Symbols.uses
  bool assignable = false;         // defined by = or set, which may assign it again
  bool from_command_line = false;  // defined by -d before the first line
};

// A symbol's uses form a ring: each links to the next newer one, the newest to the oldest.
struct SymUse {
  int32_t line = 0;   // Line_num of a pass-2 use
  uint32_t next = 0;  // the symbol's next use; the oldest after the newest
};

// The symbols in definition order, so a node's index is its order; the hash slots that find
// them are private to symbol_table.cpp. Names share one arena and uses one array: a new symbol
// allocates nothing of its own.
struct SymbolTable {
  PodArray<SymNode> nodes;        // in definition order
  PodArray<char> names;           // each name and its NUL, in definition order
  std::vector<SymUse> uses;       // pass-2 uses of every symbol, in order of use
  std::vector<uint32_t> by_name;  // node indices sorted by name, once a report asked

  bool empty() const { return nodes.empty(); }
};
// The run's symbols. Only symbols/ changes them.
inline SymbolTable Symbols;

// Forgets every symbol and gives the memory back (a new run).
void clear_symbols();

// What a lookup found: the symbol and its value, or nothing (node nullptr, value 0). The node
// pointer stays valid until the next symbol is installed.
struct FoundSymbol {
  SymNode* node = nullptr;
  int32_t value = 0;
  explicit operator bool() const { return node != nullptr; }
};

// Returns the symbol of that name, or nothing; never reports.
FoundSymbol find_symbol(std::string_view name);
// Returns the symbol of that name for a use in the source: in pass 2 a miss is reported as
// an undefined symbol.
FoundSymbol resolve_symbol(std::string_view name);
// Defines name with value: true when it now holds that value, false when it was rejected
// ("Illegal Symbol Name", "Symbol Redefined", "Phasing Error").
bool install(std::string_view name, int32_t value);
// Defines name with value before the first line, for -d: like install, and a later definition
// in the source is an error that says the name comes from the command line.
bool define_from_command_line(std::string_view name, int32_t value);
// Assigns value to name (= and set): defines it, or gives a name = or set defined before its
// new value; a label or equ name cannot be assigned ("Symbol Redefined"). A use reads the value
// assigned most recently; pass 2 starts with pass 1's last one.
bool assign(std::string_view name, int32_t value);
// Appends the current Line_num to the symbol's reference list (pass-2 uses).
void add_reference(SymNode* sym);
// Returns the name of a symbol of the table; the character after the view is a NUL.
std::string_view symbol_name(const SymNode& sym);
// Calls visit(line) for each line of the symbol's reference list: the defining line, then
// the pass-2 uses in order.
template <typename Visit>
void for_each_reference(const SymNode& sym, Visit visit) {
  visit(sym.line);
  if (sym.last_use == NO_USE) return;
  uint32_t use = sym.last_use;
  do {
    use = Symbols.uses[use].next;
    visit(Symbols.uses[use].line);
  } while (use != sym.last_use);
}
// Returns the symbol's reference list as for_each_reference() visits it.
std::vector<int32_t> symbol_references(const SymNode& sym);
