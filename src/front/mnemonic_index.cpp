// front/mnemonic_index.cpp: a perfect hash over the instruction and directive mnemonics.
// Hash and displace: each name's hash picks a bucket, whose displacement sends its names to free
// slots; built in microseconds at start-up, a lookup is one hash, one slot and one compare.
#include "front/mnemonic_index.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "directives/directive_table.hpp"
#include "m6809/instruction_table.hpp"

namespace {

constexpr uint8_t EMPTY = 0xFF;         // slot holding no row
constexpr uint32_t MAX_DISPLACEMENT = 0xFFFF;

class MnemonicIndex {
 public:
  MnemonicIndex() {
    // Instruction rows first: a directive spelt like an instruction would never be found,
    // exactly as when the instruction table is searched before the directive table.
    for (const OpEntry& row : table) add(&row);
    for (const OpEntry& row : pseudo)
      if (find_in(row.mnemonic) == nullptr) add(&row);
    for (std::size_t size = 256;; size *= 2)
      if (try_build(size)) return;
  }

  const OpEntry* find(std::string_view name) const {
    if (name.size() > longest_) return nullptr;
    const uint64_t key = packed(name);
    const uint64_t h = hash(key, name.size());
    const uint8_t at = slots_[slot_of(h, displacement_[h >> bucket_shift_])];
    if (at == EMPTY || keys_[at] != key) return nullptr;
    const std::string_view found = names_[at];
    if (found.size() != name.size()) return nullptr;
    if (name.size() > sizeof key &&
        std::memcmp(found.data() + sizeof key, name.data() + sizeof key, name.size() - sizeof key) != 0)
      return nullptr;
    return rows_[at];
  }

 private:
  // The first eight bytes of a name, little end first, zero behind a shorter name: mnemonics
  // are short, so this is most often the whole name, compared in one instruction. Reads only
  // the name's own bytes: a name of 4 to 7 as two overlapping halves, of 1 to 3 as its first,
  // middle and last bytes (where they overlap they put the same byte in the same place).
  static uint64_t packed(std::string_view name) {
    const char* const p = name.data();
    const std::size_t n = name.size();
    const auto byte_at = [p](std::size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    if constexpr (std::endian::native != std::endian::little) {
      uint64_t key = 0;
      for (std::size_t i = 0; i < std::min(n, sizeof key); ++i) key |= byte_at(i);
      return key;
    }
    if (n >= 8) {
      uint64_t key = 0;
      std::memcpy(&key, p, sizeof key);
      return key;
    }
    if (n >= 4) {
      uint32_t low = 0, high = 0;
      std::memcpy(&low, p, sizeof low);
      std::memcpy(&high, p + n - 4, sizeof high);
      return uint64_t{low} | uint64_t{high} << (8 * (n - 4));
    }
    return n == 0 ? 0 : byte_at(0) | byte_at(n / 2) | byte_at(n - 1);
  }

  // A multiplicative mix of the packed bytes and the length. The top bits pick the bucket; the
  // high half gives a base slot and bits below it an odd step for the displacement.
  static uint64_t hash(uint64_t key, std::size_t length) {
    uint64_t h = (key ^ (uint64_t{length} << 59)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ull;
  }

  static uint64_t hash(std::string_view name) { return hash(packed(name), name.size()); }

  uint32_t slot_of(uint64_t h, uint32_t displacement) const {
    const auto base = static_cast<uint32_t>(h >> 32);
    const auto step = static_cast<uint32_t>(h >> 16) | 1u;
    return (base + displacement * step) & slot_mask_;
  }

  const OpEntry* find_in(std::string_view name) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (names_[i] == name) return rows_[i];
    return nullptr;
  }

  void add(const OpEntry* row) {
    rows_.push_back(row);
    names_.emplace_back(row->mnemonic);
    keys_.push_back(packed(names_.back()));
    longest_ = std::max(longest_, names_.back().size());
  }

  // Places the fullest buckets first, each at the smallest displacement whose slots are all free.
  bool try_build(std::size_t size) {
    const std::size_t buckets = size / 4;
    bucket_shift_ = 64 - static_cast<unsigned>(std::countr_zero(buckets));
    slot_mask_ = static_cast<uint32_t>(size - 1);
    std::vector<std::vector<uint8_t>> members(buckets);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      members[hash(names_[i]) >> bucket_shift_].push_back(static_cast<uint8_t>(i));
    std::vector<std::size_t> order(buckets);
    for (std::size_t b = 0; b < buckets; ++b) order[b] = b;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members[a].size() > members[b].size(); });
    slots_.assign(size, EMPTY);
    displacement_.assign(buckets, 0);
    std::vector<uint32_t> taken;
    for (const std::size_t b : order) {
      if (members[b].empty()) break;
      uint32_t d = 0;
      for (; d <= MAX_DISPLACEMENT; ++d) {
        taken.clear();
        bool fits = true;
        for (const uint8_t i : members[b]) {
          const uint32_t at = slot_of(hash(names_[i]), d);
          if (slots_[at] != EMPTY || std::find(taken.begin(), taken.end(), at) != taken.end()) {
            fits = false;
            break;
          }
          taken.push_back(at);
        }
        if (fits) break;
      }
      if (d > MAX_DISPLACEMENT) return false;
      displacement_[b] = d;
      for (std::size_t k = 0; k < members[b].size(); ++k) slots_[taken[k]] = members[b][k];
    }
    return true;
  }

  std::vector<const OpEntry*> rows_;    // both tables; fewer than EMPTY rows
  std::vector<std::string_view> names_;  // rows_[i]'s mnemonic, its length measured once
  std::vector<uint64_t> keys_;           // rows_[i]'s packed first bytes
  std::vector<uint8_t> slots_;           // hash slot -> index into rows_
  std::vector<uint32_t> displacement_;   // per bucket
  std::size_t longest_ = 0;
  unsigned bucket_shift_ = 64;
  uint32_t slot_mask_ = 0;
};

static_assert(TABLE_ROWS + PSEUDO_ROWS < EMPTY, "a slot holds a row index below EMPTY");

const MnemonicIndex& index() {
  static const MnemonicIndex built;
  return built;
}

}  // namespace

const OpEntry* mne_look(std::string_view name) { return index().find(name); }
