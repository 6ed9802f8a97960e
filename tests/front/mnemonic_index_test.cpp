// front/mnemonic_index_test.cpp: the hashed lookup finds exactly the rows of both tables, for
// any view of any bytes; names one edit away from a row, and names longer than any row, find
// nothing.
#include <string>
#include <string_view>
#include <vector>

#include "directives/directive_table.hpp"
#include "front/mnemonic_index.hpp"
#include "m6809/instruction_table.hpp"
#include "test_support.hpp"

namespace {

const OpEntry* find(std::string_view name) { return MnemonicIndex::instance().find(name); }

// True when name is a row of either table.
bool is_row(const std::string& name) {
  for (const OpEntry& row : table)
    if (name == row.mnemonic) return true;
  for (const OpEntry& row : pseudo)
    if (name == row.mnemonic) return true;
  return false;
}

TEST(MnemonicIndex, FindsEveryRowOfBothTables) {
  for (const OpEntry& row : table) EXPECT_EQ(&row, find(row.mnemonic)) << row.mnemonic;
  for (const OpEntry& row : pseudo) EXPECT_EQ(&row, find(row.mnemonic)) << row.mnemonic;
}

TEST(MnemonicIndex, NamedCases) {
  struct Case {
    std::string_view name;
    const char* found;  // the row's mnemonic, or nullptr
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      // clang-format off
      {"lda",                   "lda"},
      {"basename",              "basename"},  // eight bytes: all of it is the key
      {"include",               "include"},
      {"LDA",                   nullptr},     // the caller lowers the case
      {"Fcb",                   nullptr},
      {"basenamex",             nullptr},     // longer than eight, first eight a row's
      {"basenamebasename",      nullptr},
      {"includes",              nullptr},
      {"ld",                    nullptr},     // prefixes of rows
      {"basenam",               nullptr},
      {"l",                     nullptr},
      {"",                      nullptr},
      {"lda\0"sv,               nullptr},     // a NUL is a byte of the name like any other
      {"ld\0a"sv,               nullptr},
      {"\0lda"sv,               nullptr},
      {"basename\0"sv,          nullptr},
      {"zzzz",                  nullptr},
      {"\xFF",                  nullptr},
      // clang-format on
  };
  for (const Case& c : cases) {
    const OpEntry* row = find(c.name);
    const std::string shown(c.name);
    if (c.found == nullptr) {
      EXPECT_EQ(nullptr, row) << '"' << shown << '"';
    } else {
      ASSERT_NE(nullptr, row) << '"' << shown << '"';
      EXPECT_STREQ(c.found, row->mnemonic);
    }
  }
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
    EXPECT_EQ(nullptr, find(name)) << '"' << name << '"';
  }
}

// The view alone decides: the bytes behind it, whatever they are, change nothing, and none is
// read (each name also sits in a block of exactly its size, which AddressSanitizer guards).
TEST(MnemonicIndex, OnlyTheViewsBytesCount) {
  for (const std::string& name : rows_and_near_misses()) {
    const OpEntry* expected = is_row(name) ? find(name) : nullptr;
    for (const std::string& behind : {std::string(8, '\0'), std::string(8, 'x'), name}) {
      const std::string text = name + behind;
      EXPECT_EQ(expected, find(std::string_view(text).substr(0, name.size())))
          << '"' << name << "\" then \"" << behind << '"';
    }
    const std::vector<char> exact(name.begin(), name.end());
    EXPECT_EQ(expected, find(std::string_view(exact.data(), exact.size()))) << '"' << name << '"';
  }
}

TEST(MnemonicIndex, LongNamesFindNothing) {
  EXPECT_EQ(nullptr, find(std::string(255, 'a')));
  EXPECT_EQ(nullptr, find("basename" + std::string(200, 'x')));
}

}  // namespace
