// symbols/symbol_table.cpp: defining, finding and referencing symbols.
// Linear probing in a table never more than half full; nodes stay in definition order.
#include "symbols/symbol_table.hpp"

#include <algorithm>
#include <new>

#include "driver/diagnostics.hpp"
#include "symbols/name_chars.hpp"

namespace {

constexpr std::size_t FIRST_SLOT_COUNT = 1024;  // a power of 2
constexpr uint32_t FREE_SLOT = 0;               // a slot holds a node index + 1

// FNV-1a over the bytes, then the MurmurHash3 finaliser: the slot is taken from the low
// bits, and FNV-1a leaves them weakly mixed.
uint32_t name_hash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  hash ^= hash >> 16;
  return hash;
}

// Returns the slot that holds name, or the free slot where it belongs. Needs a table with
// at least one free slot.
uint32_t& slot_of(std::string_view name) {
  const std::size_t mask = Symbols.slots.size() - 1;
  for (std::size_t i = name_hash(name) & mask;; i = (i + 1) & mask) {
    uint32_t& slot = Symbols.slots[i];
    if (slot == FREE_SLOT || symbol_name(Symbols.nodes[slot - 1]) == name) return slot;
  }
}

// Doubles the slots, or makes the first ones, and places every node again.
void grow_slots() {
  const std::size_t count = Symbols.slots.empty() ? FIRST_SLOT_COUNT : 2 * Symbols.slots.size();
  Symbols.slots.assign(count, FREE_SLOT);
  for (std::size_t i = 0; i < Symbols.nodes.size(); ++i)
    slot_of(symbol_name(Symbols.nodes[i])) = static_cast<uint32_t>(i + 1);
}

// Positions in the arrays are 32-bit; a table that would outgrow them has run out of memory.
void check_room(std::size_t size, std::size_t more) {
  if (more > UINT32_MAX - 1 || size > UINT32_MAX - 1 - more) throw std::bad_alloc();
}

// Adds the node for a new name and returns its index.
uint32_t add_node(std::string_view name, int32_t value) {
  check_room(Symbols.names.size(), name.size() + 1);
  check_room(Symbols.nodes.size(), 1);
  SymNode node;
  node.name = static_cast<uint32_t>(Symbols.names.size());
  node.value = value;
  node.line = Line_num;
  Symbols.names.insert(Symbols.names.end(), name.begin(), name.end());
  Symbols.names.push_back('\0');
  Symbols.nodes.push_back(node);
  return static_cast<uint32_t>(Symbols.nodes.size() - 1);
}

// The lookup's side effects on what was found: Last_sym, and in pass 2 the report of a miss.
SymNode* look_up_found(SymNode* sym, std::string_view name) {
  if (sym == nullptr) {
    Last_sym = 0;
    if (Pass == 2)
      error("symbol Undefined on pass 2 - %.*s", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  Last_sym = sym->value;
  return sym;
}

}  // namespace

std::string_view symbol_name(const SymNode& sym) {
  // Names follow one another in the arena, each with its NUL, so the next one bounds it.
  const std::size_t index = static_cast<std::size_t>(&sym - Symbols.nodes.data());
  const std::size_t end =
      index + 1 < Symbols.nodes.size() ? Symbols.nodes[index + 1].name : Symbols.names.size();
  return {Symbols.names.data() + sym.name, end - 1 - sym.name};
}

SymNode* find_symbol(std::string_view name) {
  if (Symbols.slots.empty()) return nullptr;
  const uint32_t slot = slot_of(name);
  return slot == FREE_SLOT ? nullptr : &Symbols.nodes[slot - 1];
}

SymNode* lookup(std::string_view name) { return look_up_found(find_symbol(name), name); }

int install(std::string_view name, int32_t value) {
  // Only the first character is checked: the field splitter decides where a label ends.
  if (name.empty() || !is_name_start(static_cast<unsigned char>(name[0]))) {
    error("Illegal Symbol Name");
    return 0;
  }
  // Grown before the probe, so the slot found below stays where it is.
  if (2 * (Symbols.nodes.size() + 1) > Symbols.slots.size()) grow_slots();
  uint32_t& slot = slot_of(name);
  // Looking up first sets Last_sym and, in pass 2, reports a name pass 1 never defined.
  SymNode* existing = look_up_found(slot == FREE_SLOT ? nullptr : &Symbols.nodes[slot - 1], name);
  if (existing != nullptr) {
    if (Pass == 2) {
      if (existing->value == value) return 1;
      error("Phasing Error");
      return 0;
    }
    error("Symbol Redefined");
    return 0;
  }
  trace("Installing %.*s as %d\n", static_cast<int>(name.size()), name.data(), value);
  slot = add_node(name, value) + 1;
  return 1;
}

void add_reference(SymNode* sym) {
  check_room(Symbols.uses.size(), 1);
  Symbols.uses.push_back({Line_num, sym->last_use});
  sym->last_use = static_cast<uint32_t>(Symbols.uses.size() - 1);
}

std::vector<int32_t> symbol_references(const SymNode& sym) {
  // The uses are chained newest first; the list reads oldest first.
  std::vector<int32_t> lines{sym.line};
  for (uint32_t use = sym.last_use; use != NO_USE; use = Symbols.uses[use].earlier)
    lines.push_back(Symbols.uses[use].line);
  std::reverse(lines.begin() + 1, lines.end());
  return lines;
}
