// symbols/symbol_table.hpp: the symbol table, a hash table over symbols in definition order.
// Pass 1 defines every label; pass 2 re-checks each value and records the lines that use it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "symbols/symbols_state.hpp"

// What a lookup found: the symbol and its value, or nothing (node nullptr, value 0). The node
// pointer stays valid until the next symbol is installed.
struct FoundSymbol {
  SymNode* node = nullptr;
  int32_t value = 0;
  explicit operator bool() const { return node != nullptr; }
};

// Returns the symbol of that name, or nothing; never reports.
FoundSymbol find_symbol(SymbolsRun& run, std::string_view name);
// Returns the symbol of that name for a use in the source: in pass 2 a miss is reported as
// an undefined symbol.
FoundSymbol resolve_symbol(SymbolsRun& run, std::string_view name);
// Defines name with value: true when it now holds that value, false when it was rejected
// ("Illegal Symbol Name", "Symbol Redefined", "Phasing Error").
bool install(SymbolsRun& run, std::string_view name, int32_t value);
// Defines name with value before the first line, for -d: like install, and a later definition
// in the source is an error that says the name comes from the command line.
bool define_from_command_line(SymbolsRun& run, std::string_view name, int32_t value);
// Assigns value to name (= and set): defines it, or gives a name = or set defined before its
// new value; a label or equ name cannot be assigned ("Symbol Redefined"). A use reads the value
// assigned most recently; pass 2 starts with pass 1's last one.
bool assign(SymbolsRun& run, std::string_view name, int32_t value);
// Between the passes, once the blocks are placed: every symbol whose value lay in a block moves
// with it, from pass 1's provisional address to its final one.
void move_placed_symbols(SymbolsRun& run);
// Appends the current line number to the symbol's reference list (pass-2 uses).
void add_reference(SymbolsRun& run, SymNode* sym);
// Returns the name of a symbol of the table; the character after the view is a NUL.
std::string_view symbol_name(const SymbolsRun& run, const SymNode& sym);
// Calls visit(line) for each line of the symbol's reference list: the defining line, then
// the pass-2 uses in order.
template <typename Visit>
void for_each_reference(SymbolsRun& run, const SymNode& sym, Visit visit) {
  visit(sym.line);
  if (sym.last_use == NO_USE) return;
  uint32_t use = sym.last_use;
  do {
    use = run.symbols.uses[use].next;
    visit(run.symbols.uses[use].line);
  } while (use != sym.last_use);
}
// Returns the symbol's reference list as for_each_reference() visits it.
std::vector<int32_t> symbol_references(SymbolsRun& run, const SymNode& sym);
