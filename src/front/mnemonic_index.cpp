// front/mnemonic_index.cpp: a perfect hash over the instruction and directive mnemonics.
// A name's first eight bytes, times a multiplier chosen at start-up, index a table where no two
// names meet; a lookup is one multiply, one slot and one compare.
#include "front/mnemonic_index.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "directives/directive_table.hpp"
#include "m6809/instruction_table.hpp"
#include "name_key.hpp"

namespace {

constexpr uint8_t EMPTY = 0xFF;           // slot holding no row
constexpr unsigned FIRST_SLOT_BITS = 12;  // 4,096 slots to start with
constexpr unsigned LAST_SLOT_BITS = 16;
constexpr int MULTIPLIERS_PER_SIZE = 4096;        // tried before the table doubles
constexpr uint64_t GOLDEN = 0x9E3779B97F4A7C15u;  // 2^64 divided by the golden ratio

class MnemonicIndex {
 public:
  MnemonicIndex() {
    // Instruction rows first: a directive spelt like an instruction would never be found,
    // exactly as when the instruction table is searched before the directive table.
    for (const OpEntry& row : table) add(&row);
    for (const OpEntry& row : pseudo)
      if (find_in(row.mnemonic) == nullptr) add(&row);
    for (unsigned bits = FIRST_SLOT_BITS; bits <= LAST_SLOT_BITS; ++bits)
      if (try_build(bits)) return;
    // Only two names alike in their first eight bytes can get here; the tables' tests show it.
    throw std::logic_error("the mnemonic tables hold two names alike in their first 8 bytes");
  }

  // key is first_eight_bytes(name), however the caller came by it.
  const OpEntry* find(std::string_view name, uint64_t key) const {
    const uint8_t at = slots_[slot_of(key)];
    if (at == EMPTY || keys_[at] != key) return nullptr;
    const std::string_view found = names_[at];
    if (found.size() != name.size()) return nullptr;
    const std::size_t rest = name.size() > sizeof key ? name.size() - sizeof key : 0;
    if (rest != 0 && std::memcmp(found.data() + sizeof key, name.data() + sizeof key, rest) != 0)
      return nullptr;
    return rows_[at];
  }

  // first_eight_bytes() of a name with NULs behind it up to eight bytes from its start.
  static uint64_t padded_key(const char* p) {
    if constexpr (std::endian::native != std::endian::little)
      return first_eight_bytes({p, ::strnlen(p, 8)});
    uint64_t key = 0;
    std::memcpy(&key, p, sizeof key);
    return key;
  }

 private:
  // The top bits of the product pick the slot.
  std::size_t slot_of(uint64_t key) const {
    return static_cast<std::size_t>((key * multiplier_) >> shift_);
  }

  const OpEntry* find_in(std::string_view name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (names_[i] == name) return rows_[i];
    return nullptr;
  }

  void add(const OpEntry* row) {
    rows_.push_back(row);
    names_.emplace_back(row->mnemonic);
    keys_.push_back(first_eight_bytes(names_.back()));
  }

  // Tries odd multipliers in a fixed order until every row has a slot of its own.
  bool try_build(unsigned bits) {
    shift_ = 64 - bits;
    for (int attempt = 0; attempt < MULTIPLIERS_PER_SIZE; ++attempt) {
      multiplier_ = GOLDEN * static_cast<uint64_t>(2 * attempt + 1);
      slots_.assign(std::size_t{1} << bits, EMPTY);
      bool placed_all = true;
      for (std::size_t i = 0; i < rows_.size() && placed_all; ++i) {
        uint8_t& slot = slots_[slot_of(keys_[i])];
        placed_all = slot == EMPTY;
        slot = static_cast<uint8_t>(i);
      }
      if (placed_all) return true;
    }
    return false;
  }

  std::vector<const OpEntry*> rows_;     // both tables; fewer than EMPTY rows
  std::vector<std::string_view> names_;  // rows_[i]'s mnemonic, its length measured once
  std::vector<uint64_t> keys_;           // rows_[i]'s first eight bytes
  std::vector<uint8_t> slots_;           // slot -> index into rows_
  uint64_t multiplier_ = GOLDEN;
  unsigned shift_ = 64 - FIRST_SLOT_BITS;
};

static_assert(TABLE_ROWS + PSEUDO_ROWS < EMPTY, "a slot holds a row index below EMPTY");

// Built before main() runs; the two tables are constants, ready before any code runs.
const MnemonicIndex INDEX;

}  // namespace

const OpEntry* mne_look(std::string_view name) { return INDEX.find(name, first_eight_bytes(name)); }

const OpEntry* mne_look_padded(std::string_view name) {
  return INDEX.find(name, MnemonicIndex::padded_key(name.data()));
}
