// symbols/symbol_reports.hpp: the symbol file and the cross-reference file, written after pass 2.
// Both list every symbol once, sorted byte-wise by name.
#pragma once

#include "symbols/symbols_state.hpp"

// Writes "%-10s %04x\n" per symbol to the symbol file.
void write_symbol_file(SymbolsRun& run);
// Writes each symbol and its reference lines to the cross-reference file, wrapped at 10 then 11
// numbers.
void write_xref_file(SymbolsRun& run);
