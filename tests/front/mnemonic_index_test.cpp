// front/mnemonic_index_test.cpp: the hashed lookup finds exactly the rows of both tables;
// names one edit away from a row, and names longer than any row, find nothing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "directives/directive_table.hpp"
#include "front/mnemonic_index.hpp"
#include "m6809/instruction_table.hpp"
#include "test_support.hpp"

namespace {

// True when name is a row of either table.
bool is_row(const std::string& name) {
  for (const OpEntry& row : table)
    if (name == row.mnemonic) return true;
  for (const OpEntry& row : pseudo)
    if (name == row.mnemonic) return true;
  return false;
}

TEST(MnemonicIndex, FindsEveryRowOfBothTables) {
  for (const OpEntry& row : table) EXPECT_EQ(&row, mne_look(row.mnemonic)) << row.mnemonic;
  for (const OpEntry& row : pseudo) EXPECT_EQ(&row, mne_look(row.mnemonic)) << row.mnemonic;
}

// Every row's name, then names one edit away from a row and a few odd ones.
std::vector<std::string> rows_and_near_misses() {
  std::vector<std::string> names;
  for (const OpEntry* rows :
       {static_cast<const OpEntry*>(table), static_cast<const OpEntry*>(pseudo)}) {
    const std::size_t count = rows == table ? TABLE_ROWS : PSEUDO_ROWS;
    for (std::size_t r = 0; r < count; ++r) {
      const std::string name = rows[r].mnemonic;
      names.push_back(name);
      names.push_back(name + "x");
      names.push_back(name + " ");
      names.push_back(name.substr(0, name.size() - 1));
      names.push_back(std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1));
      names.push_back(name + std::string(1, '\0'));
    }
  }
  for (const char* name : {"", "a", "ldaaaaaaa", "basenames", "\xFF"}) names.push_back(name);
  return names;
}

// A hash that let a near miss into a row's slot would still need the comparison to reject it.
TEST(MnemonicIndex, NearMissesFindNothing) {
  for (const std::string& name : rows_and_near_misses()) {
    if (is_row(name)) continue;
    EXPECT_EQ(nullptr, mne_look(name)) << '"' << name << '"';
  }
}

// The one-load lookup of a NUL-padded op finds what the general one finds, hit or miss.
TEST(MnemonicIndex, PaddedLookupAgrees) {
  for (const std::string& name : rows_and_near_misses()) {
    std::vector<char> padded(name.size() + 8, '\0');
    std::copy(name.begin(), name.end(), padded.begin());
    const std::string_view view(padded.data(), name.size());
    EXPECT_EQ(mne_look(name), mne_look_padded(view)) << '"' << name << '"';
  }
}

TEST(MnemonicIndex, LongNamesFindNothing) {
  EXPECT_EQ(nullptr, mne_look(std::string(255, 'a')));
  EXPECT_EQ(nullptr, mne_look("basename" + std::string(200, 'x')));
}

}  // namespace
