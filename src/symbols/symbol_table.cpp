// symbols/symbol_table.cpp: defining, finding and referencing symbols.
// Every symbol keeps its definition order, so the reports can rebuild the order of arrival.
#include "symbols/symbol_table.hpp"

#include "driver/diagnostics.hpp"
#include "symbols/name_chars.hpp"

SymNode* lookup(const std::string& name) {
  const auto found = Symbols.find(name);
  if (found == Symbols.end()) {
    Last_sym = 0;
    if (Pass == 2) error("symbol Undefined on pass 2 - %s", name.c_str());
    return nullptr;
  }
  Last_sym = found->second.value;
  return &found->second;
}

int install(const std::string& name, int32_t value) {
  // Only the first character is checked: the field splitter decides where a label ends.
  if (name.empty() || !is_name_start(static_cast<unsigned char>(name[0]))) {
    error("Illegal Symbol Name");
    return 0;
  }
  // Looking up first sets Last_sym and, in pass 2, reports a name pass 1 never defined.
  if (SymNode* existing = lookup(name)) {
    if (Pass == 2) {
      if (existing->value == value) return 1;
      error("Phasing Error");
      return 0;
    }
    error("Symbol Redefined");
    return 0;
  }
  trace("Installing %s as %d\n", name.c_str(), value);
  SymNode node;
  node.value = value;
  node.order = static_cast<uint32_t>(Symbols.size());
  node.refs.push_back(Line_num);
  Symbols.emplace(name, std::move(node));
  return 1;
}

void add_reference(SymNode* sym) { sym->refs.push_back(Line_num); }
