// front/mnemonic_index_test.cpp: the hashed lookup finds exactly the rows of both tables;
// names one edit away from a row, and names longer than any row, find nothing.
#include <string>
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

// A hash that let a near miss into a row's slot would still need the comparison to reject it.
TEST(MnemonicIndex, NearMissesFindNothing) {
  std::vector<std::string> misses;
  for (const OpEntry* rows : {static_cast<const OpEntry*>(table), static_cast<const OpEntry*>(pseudo)}) {
    const std::size_t count = rows == table ? TABLE_ROWS : PSEUDO_ROWS;
    for (std::size_t r = 0; r < count; ++r) {
      const std::string name = rows[r].mnemonic;
      misses.push_back(name + "x");
      misses.push_back(name + " ");
      misses.push_back(name.substr(0, name.size() - 1));
      misses.push_back(std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1));
      misses.push_back(name + std::string(1, '\0'));
    }
  }
  for (const char* name : {"", "a", "ldaaaaaaa", "basenames", "\xFF"}) misses.push_back(name);
  for (const std::string& name : misses) {
    if (is_row(name)) continue;
    EXPECT_EQ(nullptr, mne_look(name)) << '"' << name << '"';
  }
}

TEST(MnemonicIndex, LongNamesFindNothing) {
  EXPECT_EQ(nullptr, mne_look(std::string(255, 'a')));
  EXPECT_EQ(nullptr, mne_look("basename" + std::string(200, 'x')));
}

}  // namespace
