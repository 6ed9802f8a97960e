// front/mnemonic_index.cpp: a hash over the instruction and directive mnemonics.
// A name's first eight bytes, times a multiplier chosen when the index is built, pick a slot;
// a hit is one multiply, one slot and one compare.
#include "front/mnemonic_index.hpp"

#include "directives/directive_table.hpp"
#include "m6809/instruction_table.hpp"
#include "name_key.hpp"

namespace {

constexpr int MULTIPLIERS_TRIED = 4096;
constexpr uint64_t GOLDEN = 0x9E3779B97F4A7C15u;  // 2^64 divided by the golden ratio

}  // namespace

// Collisions are resolved by linear probing, so every multiplier gives a correct index; the
// first of the odd multiples of GOLDEN that gives every row a slot of its own is kept, so a
// hit takes one probe. For these tables one is found within the first hundred tries.
MnemonicIndex::MnemonicIndex() noexcept {
  static_assert(TABLE_ROWS + PSEUDO_ROWS <= ROWS_MAX, "every row has a number below EMPTY");
  // Instruction rows first: a directive spelt like an instruction is left out, so the
  // instruction is found.
  for (const OpEntry& row : table) add(&row);
  for (const OpEntry& row : pseudo)
    if (find_slow(row.mnemonic) == nullptr) add(&row);
  for (int attempt = 0; attempt < MULTIPLIERS_TRIED; ++attempt)
    if (place_all(GOLDEN * static_cast<uint64_t>(2 * attempt + 1))) return;
}

void MnemonicIndex::add(const OpEntry* row) noexcept {
  rows_[row_count_] = row;
  names_[row_count_] = row->mnemonic;
  keys_[row_count_] = first_eight_bytes(names_[row_count_]);
  ++row_count_;
}

const OpEntry* MnemonicIndex::find_slow(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < row_count_; ++i)
    if (names_[i] == name) return rows_[i];
  return nullptr;
}

// Fills the slots for multiplier; returns true when every row sits in its own home slot.
bool MnemonicIndex::place_all(uint64_t multiplier) noexcept {
  multiplier_ = multiplier;
  slots_.fill(EMPTY);
  bool all_at_home = true;
  for (std::size_t i = 0; i < row_count_; ++i) {
    std::size_t slot = slot_of(keys_[i]);
    for (; slots_[slot] != EMPTY; slot = (slot + 1) % slots_.size()) all_at_home = false;
    slots_[slot] = static_cast<uint8_t>(i);
  }
  return all_at_home;
}

namespace {

// True when two names of size bytes hold the same bytes after their first eight, which their
// keys hold. A plain loop: few names are longer than eight bytes, and a call to memcmp would
// make find() save and restore registers on every lookup.
bool same_after_eight(const char* a, const char* b, std::size_t size) {
  for (std::size_t i = 8; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

const OpEntry* MnemonicIndex::find(std::string_view name) const noexcept {
  static_assert(ROWS_MAX < std::size_t{1} << SLOT_BITS, "a probe always meets an EMPTY slot");
  const uint64_t key = first_eight_bytes(name);
  for (std::size_t slot = slot_of(key);; slot = (slot + 1) % slots_.size()) {
    const uint8_t at = slots_[slot];
    if (at == EMPTY) return nullptr;
    if (keys_[at] == key && names_[at].size() == name.size() &&
        same_after_eight(names_[at].data(), name.data(), name.size()))
      return rows_[at];
  }
}
