// front/mnemonic_index.cpp: a perfect hash over the instruction and directive mnemonics.
// The seed and size are searched at start-up until no two mnemonics share a slot, so a lookup
// is one hash, one slot and one comparison.
#include "front/mnemonic_index.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "directives/directive_table.hpp"
#include "m6809/instruction_table.hpp"

namespace {

constexpr uint8_t EMPTY = 0xFF;      // slot holding no row
constexpr uint32_t SEEDS_PER_SIZE = 4096;

class MnemonicIndex {
 public:
  MnemonicIndex() {
    // Instruction rows first: a directive spelt like an instruction would never be found,
    // exactly as when the instruction table is searched before the directive table.
    for (const OpEntry& row : table) add(&row);
    for (const OpEntry& row : pseudo)
      if (find_in(rows_, row.mnemonic) == nullptr) add(&row);
    for (std::size_t size = 256;; size *= 2)
      for (uint32_t seed = 1; seed <= SEEDS_PER_SIZE; ++seed)
        if (try_build(size, seed)) return;
  }

  const OpEntry* find(std::string_view name) const {
    if (name.size() > longest_) return nullptr;
    const uint8_t at = slots_[hash(name, seed_) & mask_];
    if (at == EMPTY || name != rows_[at]->mnemonic) return nullptr;
    return rows_[at];
  }

 private:
  // FNV-1a, seeded, with a final mix so that the low bits depend on every byte.
  static uint32_t hash(std::string_view name, uint32_t seed) {
    uint32_t h = 2166136261u ^ (seed * 0x9E3779B9u);
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
  }

  static const OpEntry* find_in(const std::vector<const OpEntry*>& rows, std::string_view name) {
    for (const OpEntry* row : rows)
      if (name == row->mnemonic) return row;
    return nullptr;
  }

  void add(const OpEntry* row) {
    rows_.push_back(row);
    longest_ = std::max(longest_, std::string_view(row->mnemonic).size());
  }

  bool try_build(std::size_t size, uint32_t seed) {
    slots_.assign(size, EMPTY);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      uint8_t& slot = slots_[hash(rows_[i]->mnemonic, seed) & (size - 1)];
      if (slot != EMPTY) return false;
      slot = static_cast<uint8_t>(i);
    }
    seed_ = seed;
    mask_ = size - 1;
    return true;
  }

  std::vector<const OpEntry*> rows_;  // both tables; fewer than EMPTY rows
  std::vector<uint8_t> slots_;        // hash slot -> index into rows_
  std::size_t longest_ = 0;
  std::size_t mask_ = 0;
  uint32_t seed_ = 0;
};

static_assert(TABLE_ROWS + PSEUDO_ROWS < EMPTY, "a slot holds a row index below EMPTY");

const MnemonicIndex& index() {
  static const MnemonicIndex built;
  return built;
}

}  // namespace

const OpEntry* mne_look(std::string_view name) { return index().find(name); }
