// symbols/symbol_table.hpp: the symbol table, keyed by name in byte-wise order.
// Pass 1 defines every label; pass 2 re-checks each value and records the lines that use it.
#pragma once

#include <cstdint>
#include <string>

#include "state.hpp"

// Returns the symbol of that name or nullptr, and sets Last_sym (0 on a miss).
// In pass 2 a miss is reported as an undefined symbol.
SymNode* lookup(const std::string& name);
// Defines name with value: returns 1 when it now holds that value, 0 when it was rejected
// ("Illegal Symbol Name", "Symbol Redefined", "Phasing Error").
int install(const std::string& name, int32_t value);
// Appends the current Line_num to the symbol's reference list (pass-2 uses).
void add_reference(SymNode* sym);
