// front/mnemonic_index.hpp: finds the instruction or directive row of an op in one probe.
// Built from the two tables on first use: a new row needs no edit here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct OpEntry;

// The rows of the instruction table and of the directive table, hashed by the first eight
// bytes of their mnemonics. find() is correct for any view of any bytes: it reads only the
// view's own bytes, needs no NUL or padding behind them, and never throws. An instruction row
// wins over a directive row of the same name. The index is built on its first use, by a
// constructor that neither allocates nor throws, so nothing runs before main() that can fail.
class MnemonicIndex {
 public:
  // The one index of both tables.
  static const MnemonicIndex& instance() noexcept {
    static const MnemonicIndex index;
    return index;
  }

  // Returns the row named name, else nullptr. Case-sensitive: the field splitter lower-cases
  // the op before the lookup, and every row is in lower case.
  const OpEntry* find(std::string_view name) const noexcept;

  MnemonicIndex(const MnemonicIndex&) = delete;
  MnemonicIndex& operator=(const MnemonicIndex&) = delete;

 private:
  static constexpr std::size_t ROWS_MAX = 255;  // a slot holds a row number below EMPTY
  static constexpr uint8_t EMPTY = 0xFF;        // a slot holding no row
  static constexpr unsigned SLOT_BITS = 12;     // 4,096 slots for under 200 rows

  MnemonicIndex() noexcept;
  void add(const OpEntry* row) noexcept;
  const OpEntry* find_slow(std::string_view name) const noexcept;
  bool place_all(uint64_t multiplier) noexcept;
  std::size_t slot_of(uint64_t key) const noexcept {
    return static_cast<std::size_t>((key * multiplier_) >> (64 - SLOT_BITS));
  }

  std::array<const OpEntry*, ROWS_MAX> rows_{};   // instruction rows, then directive rows
  std::array<std::string_view, ROWS_MAX> names_;  // rows_[i]'s mnemonic
  std::array<uint64_t, ROWS_MAX> keys_{};         // first_eight_bytes() of names_[i]
  std::size_t row_count_ = 0;
  std::array<uint8_t, std::size_t{1} << SLOT_BITS> slots_{};  // row number, or EMPTY
  uint64_t multiplier_ = 0;
};
