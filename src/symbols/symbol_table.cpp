// symbols/symbol_table.cpp: defining, finding and referencing symbols.
// Linear probing in a table at most four-fifths full; nodes stay in definition order.
#include "symbols/symbol_table.hpp"

#include <cstring>
#include <new>

#include "diagnostics.hpp"
#include "large_blocks.hpp"
#include "name_key.hpp"
#include "run_state.hpp"
#include "symbols/name_chars.hpp"

namespace {

constexpr uint32_t SYM_LONG_NAME = 0x80000000u;  // SymSlot::node flag: a name of nine bytes or more

constexpr std::size_t FIRST_SLOT_COUNT = 1024;  // a power of 2
constexpr uint32_t FREE_SLOT = 0;               // SymSlot::node of a free slot

constexpr uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15u;  // 2^64 divided by the golden ratio

// Folds one word of name bytes into the hash: multiply, then bring the high bits down.
uint64_t hash_word(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * HASH_MULTIPLIER;
  return hash ^ (hash >> 32);
}

// What a probe needs of a name: its first eight bytes, which a slot keeps, and its hash.
struct NameKey {
  uint64_t prefix;
  uint32_t hash;
};

// Hashes the length and the first eight bytes, then the rest a word at a time, reading only
// the name's own bytes: the last word overlaps the one before. The slot is taken from the low
// bits, which the final multiply and shift mix with all the others.
NameKey key_of(std::string_view name) {
  const uint64_t prefix = first_eight_bytes(name);
  const char* const p = name.data();
  const std::size_t size = name.size();
  const auto word_at = [p](std::size_t at) {
    uint64_t word = 0;
    std::memcpy(&word, p + at, sizeof word);
    return word;
  };
  uint64_t hash = hash_word(size, prefix);
  if (size > sizeof prefix) {
    for (std::size_t at = sizeof prefix; at + sizeof prefix < size; at += sizeof prefix)
      hash = hash_word(hash, word_at(at));
    hash = hash_word(hash, word_at(size - sizeof prefix));
  }
  hash *= HASH_MULTIPLIER;
  return {prefix, static_cast<uint32_t>(hash >> 32)};
}

// True when the node is named name. Each name in the arena ends with a NUL, so the compare
// stops at that NUL at the latest, without reading into the next name.
bool is_named(SymbolsRun& run, const SymNode& node, std::string_view name) {
  const char* const stored = run.symbols.names.data() + node.name;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (stored[i] != name[i] || stored[i] == '\0') return false;
  return stored[name.size()] == '\0';
}

// The slot's node index (from 0).
std::size_t node_of(const SymSlot& slot) { return (slot.node & ~SYM_LONG_NAME) - 1; }

// Returns the slot that holds name, or the free slot where it belongs. Needs a table with at
// least one free slot. A name of up to eight bytes is known by its zero-padded first eight
// bytes (a name holds no NUL); a longer one is compared in the arena.
SymSlot& slot_of(SymbolsRun& run, std::string_view name, const NameKey& key) {
  const uint32_t long_name = name.size() > sizeof key.prefix ? SYM_LONG_NAME : 0;
  const std::size_t mask = run.symbols.slots.size() - 1;
  for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
    SymSlot& slot = run.symbols.slots[i];
    if (slot.node == FREE_SLOT) return slot;
    if (slot.prefix == key.prefix && (slot.node & SYM_LONG_NAME) == long_name &&
        (long_name == 0 || is_named(run, run.symbols.nodes[node_of(slot)], name)))
      return slot;
  }
}

// Fills a free slot for node number index (from 0), named name.
void fill_slot(SymbolsRun& run, SymSlot& slot, std::string_view name, const NameKey& key,
               std::size_t index) {
  slot.prefix = key.prefix;
  const uint32_t long_name = name.size() > sizeof slot.prefix ? SYM_LONG_NAME : 0;
  slot.node = static_cast<uint32_t>(index + 1) | long_name;
  slot.value = run.symbols.nodes[index].value;
}

// Makes the table larger, or makes the first one, and places every node again.
void grow_slots(SymbolsRun& run) {
  // Set here too, for a table made outside a run: the tests and the benchmarks.
  if (run.symbols.slots.empty()) map_large_blocks_apart();
  const std::size_t count =
      run.symbols.slots.empty() ? FIRST_SLOT_COUNT : 2 * run.symbols.slots.size();
  static_assert(FREE_SLOT == 0, "a zeroed slot is free");
  run.symbols.slots.assign_zeroed(count);
  for (std::size_t i = 0; i < run.symbols.nodes.size(); ++i) {
    const std::string_view name = symbol_name(run, run.symbols.nodes[i]);
    const NameKey key = key_of(name);
    fill_slot(run, slot_of(run, name, key), name, key, i);
  }
}

// Positions in the arrays are 32-bit (node numbers 31-bit); a table that would outgrow them
// has run out of memory.
void check_room(std::size_t size, std::size_t more, std::size_t limit = UINT32_MAX - 1) {
  if (more > limit || size > limit - more) throw std::bad_alloc();
}

// Adds the node for a new name and returns its index.
uint32_t add_node(SymbolsRun& run, std::string_view name, int32_t value) {
  check_room(run.symbols.names.size(), name.size() + 1);
  check_room(run.symbols.nodes.size(), 1, SYM_LONG_NAME - 2);
  SymNode node;
  node.name = static_cast<uint32_t>(run.symbols.names.size());
  node.value = value;
  node.line = run.position.line_number;
  run.symbols.names.append(name.data(), name.size());
  run.symbols.names.push_back('\0');
  run.symbols.nodes.push_back(node);
  return static_cast<uint32_t>(run.symbols.nodes.size() - 1);
}

// The symbol of a slot with the value the slot keeps, so that a short name's value is read
// without touching its node; nothing for a free slot.
FoundSymbol found_in(SymbolsRun& run, const SymSlot& slot) {
  if (slot.node == FREE_SLOT) return {};
  return {&run.symbols.nodes[node_of(slot)], slot.value};
}

// In pass 2 every name of the source is in the table: a miss is a name never defined.
void report_if_undefined(SymbolsRun& run, const FoundSymbol& found, std::string_view name) {
  if (!found && run.pass == 2)
    error(run, "symbol Undefined on pass 2 - %.*s", static_cast<int>(name.size()), name.data());
}

}  // namespace

std::string_view symbol_name(const SymbolsRun& run, const SymNode& sym) {
  // Names follow one another in the arena, each with its NUL, so the next one bounds it.
  const std::size_t index = static_cast<std::size_t>(&sym - run.symbols.nodes.data());
  const std::size_t end = index + 1 < run.symbols.nodes.size() ? run.symbols.nodes[index + 1].name
                                                               : run.symbols.names.size();
  return {run.symbols.names.data() + sym.name, end - 1 - sym.name};
}

FoundSymbol find_symbol(SymbolsRun& run, std::string_view name) {
  if (run.symbols.slots.empty()) return {};
  return found_in(run, slot_of(run, name, key_of(name)));
}

FoundSymbol resolve_symbol(SymbolsRun& run, std::string_view name) {
  const FoundSymbol found = find_symbol(run, name);
  report_if_undefined(run, found, name);
  return found;
}

namespace {

// Checks a name to define and returns its slot, the free one where it belongs when it is new;
// nullptr after reporting an illegal name.
SymSlot* slot_to_define(SymbolsRun& run, std::string_view name, NameKey& key) {
  // Only the first character is checked: the field splitter decides where a label ends.
  if (name.empty() || !is_name_start(static_cast<unsigned char>(name[0]))) {
    error(run, "Illegal Symbol Name");
    return nullptr;
  }
  // Grown before the probe, so the slot found below stays where it is. At most four-fifths
  // full: a probe past a slot reads only that slot.
  if (5 * (run.symbols.nodes.size() + 1) > 4 * run.symbols.slots.size()) grow_slots(run);
  key = key_of(name);
  return &slot_of(run, name, key);
}

}  // namespace

namespace {

// How a name comes to hold a value: defined once (a label, equ, -d) or assigned (= and set).
enum class Definition { once, command_line, assignment };

// Gives name its value as kind says, or reports why it cannot have it.
bool define(SymbolsRun& run, std::string_view name, int32_t value, Definition kind) {
  NameKey key{};
  SymSlot* const defining = slot_to_define(run, name, key);
  if (defining == nullptr) return false;
  SymSlot& slot = *defining;
  // In pass 2 a name pass 1 never defined is reported like any undefined name.
  const FoundSymbol found = found_in(run, slot);
  report_if_undefined(run, found, name);
  const bool assignment = kind == Definition::assignment;
  if (found && found.node->from_command_line && kind != Definition::command_line) {
    error(run, "Symbol Redefined - %.*s is defined on the command line",
          static_cast<int>(name.size()), name.data());
    return false;
  }
  if (found && found.node->assignable != assignment) {
    error(run, "Symbol Redefined");  // a name is either assigned or defined once, never both
    return false;
  }
  if (found && assignment) {
    if (run.pass == 1) found.node->block = run.placement.statement_block;
    found.node->value = value;
    slot.value = value;
    return true;
  }
  if (found) {
    if (run.pass == 2) {
      if (found.value == value) return true;
      error(run, "Phasing Error");
      return false;
    }
    error(run, "Symbol Redefined");
    return false;
  }
  trace(run, "Installing %.*s as %d\n", static_cast<int>(name.size()), name.data(), value);
  const uint32_t index = add_node(run, name, value);
  run.symbols.nodes[index].assignable = assignment;
  run.symbols.nodes[index].from_command_line = kind == Definition::command_line;
  // A value taken from a block's location moves with the block when it is placed.
  if (kind != Definition::command_line)
    run.symbols.nodes[index].block = run.placement.statement_block;
  fill_slot(run, slot, name, key, index);
  return true;
}

}  // namespace

bool install(SymbolsRun& run, std::string_view name, int32_t value) {
  return define(run, name, value, Definition::once);
}

bool define_from_command_line(SymbolsRun& run, std::string_view name, int32_t value) {
  return define(run, name, value, Definition::command_line);
}

bool assign(SymbolsRun& run, std::string_view name, int32_t value) {
  return define(run, name, value, Definition::assignment);
}

void add_reference(SymbolsRun& run, SymNode* sym) {
  check_room(run.symbols.uses.size(), 1);
  const auto added = static_cast<uint32_t>(run.symbols.uses.size());
  // The new use closes the ring: it links to the oldest, and the one before links to it.
  if (sym->last_use == NO_USE) {
    run.symbols.uses.push_back({run.position.line_number, added});
  } else {
    run.symbols.uses.push_back({run.position.line_number, run.symbols.uses[sym->last_use].next});
    run.symbols.uses[sym->last_use].next = added;
  }
  sym->last_use = added;
}

std::vector<int32_t> symbol_references(SymbolsRun& run, const SymNode& sym) {
  std::vector<int32_t> lines;
  for_each_reference(run, sym, [&lines](int32_t line) { lines.push_back(line); });
  return lines;
}

void move_placed_symbols(SymbolsRun& run) {
  const std::vector<PlacedBlock>& blocks = run.placement.blocks;
  for (std::size_t i = 0; i < run.symbols.nodes.size(); ++i) {
    SymNode& node = run.symbols.nodes[i];
    if (node.block <= 0 || static_cast<std::size_t>(node.block) > blocks.size()) continue;
    // Pass 1 assembled the block from address 0: its address is the distance to move.
    const uint32_t moved =
        static_cast<uint32_t>(node.value) +
        static_cast<uint32_t>(blocks[static_cast<std::size_t>(node.block - 1)].address);
    node.value = static_cast<int32_t>(moved);
    const std::string_view name = symbol_name(run, node);
    slot_of(run, name, key_of(name)).value = node.value;
  }
}
