// symbols/symbol_table_test.cpp: defining and finding symbols in both passes.
// Diagnostics are compared as whole lines, with the position prefix of "test.asm".
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

class SymbolTableTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    run().command.files = {"rom.vec", "test.asm"};
    run().command.patch_file_count = 1;
    run().position.file_number = 1;
    run().position.line_number = 7;
  }

  // Installs name in the current pass; returns install's result and what it wrote.
  int install_captured(const std::string& name, int32_t value, std::string* err) {
    testing::internal::CaptureStderr();
    const int status = install(run(), name, value);
    *err = testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(SymbolTableTest, NewSymbolHoldsValueAndDefiningLine) {
  std::string err;
  EXPECT_EQ(1, install_captured("start", 0x1234, &err));
  EXPECT_EQ("", err);
  const FoundSymbol found = resolve_symbol(run(), "start");
  SymNode* sym = found.node;
  ASSERT_NE(nullptr, sym);
  EXPECT_EQ(0x1234, sym->value);
  EXPECT_EQ(0x1234, found.value);
  EXPECT_EQ(std::vector<int32_t>{7}, symbol_references(run(), *sym));
  EXPECT_EQ(0, error_count(run()));
}

// A slot knows a name of up to eight bytes by its first eight; longer names that share them,
// and an eight-byte name that begins a longer one, must still be told apart. Many of them,
// so that the table grows and places them all again.
TEST_F(SymbolTableTest, NamesAlikeInTheirFirstEightBytesStayApart) {
  std::vector<std::string> names = {"abcdefgh", "abcdefghi", "abcdefghj", "abcdefghij",
                                    "abcdefg",  "a",         "ab",        "abc",
                                    "abcd",     "abcde",     "abcdef"};
  for (int i = 0; i < 3000; ++i) names.push_back("commonprefix_" + std::to_string(i));
  for (std::size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(1, install(run(), names[i], static_cast<int32_t>(i)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const FoundSymbol found = resolve_symbol(run(), names[i]);
    SymNode* sym = found.node;
    ASSERT_NE(nullptr, sym) << names[i];
    EXPECT_EQ(static_cast<int32_t>(i), sym->value) << names[i];
    EXPECT_EQ(static_cast<int32_t>(i), found.value) << names[i];
    EXPECT_EQ(names[i], symbol_name(run(), *sym));
  }
  for (const char* missing :
       {"abcdefgk", "abcdefghk", "abcdefghijk", "commonprefix_3000", "abcdeg"})
    EXPECT_EQ(nullptr, find_symbol(run(), missing).node) << missing;
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(SymbolTableTest, DefinitionOrderCountsFromZero) {
  install(run(), "zeta", 1);
  install(run(), "alpha", 2);
  install(run(), "mid", 3);
  EXPECT_EQ(&run().symbols.nodes[0], find_symbol(run(), "zeta").node);
  EXPECT_EQ(&run().symbols.nodes[1], find_symbol(run(), "alpha").node);
  EXPECT_EQ(&run().symbols.nodes[2], find_symbol(run(), "mid").node);
}

TEST_F(SymbolTableTest, NamesAreCaseSensitive) {
  install(run(), "Loop", 0x10);
  install(run(), "loop", 0x20);
  ASSERT_NE(nullptr, resolve_symbol(run(), "Loop").node);
  EXPECT_EQ(0x10, resolve_symbol(run(), "Loop").value);
  ASSERT_NE(nullptr, resolve_symbol(run(), "loop").node);
  EXPECT_EQ(0x20, resolve_symbol(run(), "loop").value);
  EXPECT_EQ(nullptr, resolve_symbol(run(), "LOOP").node);
}

TEST_F(SymbolTableTest, OnlyTheFirstCharacterIsChecked) {
  struct Case {
    const char* name;
    int accepted;
  };
  const Case cases[] = {
      // clang-format off
      // name     accepted
      {"abc",     1},
      {"Abc",     1},
      {".local",  1},
      {"_under",  1},
      {"a+b",     1},  // stored, though no expression can name it
      {"z\xE9",   1},  // later bytes are whatever the field splitter kept
      {"1abc",    0},
      {"$ff",     0},
      {"+a",      0},
      {"\xE9t\xE9", 0},  // bytes above 127 are no letters
      // clang-format on
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(c.accepted, install_captured(c.name, 1, &err)) << c.name;
    EXPECT_EQ(c.accepted ? "" : "\"test.asm\", Line 7: Error: Illegal Symbol Name\n", err)
        << c.name;
    EXPECT_EQ(c.accepted == 1, find_symbol(run(), c.name).node != nullptr) << c.name;
  }
}

TEST_F(SymbolTableTest, RedefinitionInPassOneKeepsTheFirstValue) {
  install(run(), "twice", 1);
  std::string err;
  run().position.line_number = 9;
  EXPECT_EQ(0, install_captured("twice", 2, &err));
  EXPECT_EQ("\"test.asm\", Line 9: Error: Symbol Redefined\n", err);
  ASSERT_NE(nullptr, find_symbol(run(), "twice").node);
  EXPECT_EQ(1, find_symbol(run(), "twice").node->value);
  EXPECT_EQ(std::vector<int32_t>{7}, symbol_references(run(), *find_symbol(run(), "twice").node));
  EXPECT_EQ(1, error_count(run()));
}

TEST_F(SymbolTableTest, PassTwoAcceptsTheSameValueSilently) {
  install(run(), "here", 0x100);
  run().pass = 2;
  run().position.line_number = 8;
  std::string err;
  EXPECT_EQ(1, install_captured("here", 0x100, &err));
  EXPECT_EQ("", err);
  EXPECT_EQ(std::vector<int32_t>{7},
            symbol_references(run(), *find_symbol(run(), "here").node));  // a definition is no use
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(SymbolTableTest, PassTwoReportsAMovedLabelAsPhasingError) {
  install(run(), "moved", 0x100);
  run().pass = 2;
  std::string err;
  EXPECT_EQ(0, install_captured("moved", 0x102, &err));
  EXPECT_EQ("\"test.asm\", Line 7: Error: Phasing Error\n", err);
  EXPECT_EQ(0x100, find_symbol(run(), "moved").node->value);
  EXPECT_EQ(1, error_count(run()));
}

TEST_F(SymbolTableTest, PassTwoDefinitionOfAnUnknownNameIsReportedThenAdded) {
  run().pass = 2;
  std::string err;
  EXPECT_EQ(1, install_captured("fresh", 5, &err));
  EXPECT_EQ("\"test.asm\", Line 7: Error: symbol Undefined on pass 2 - fresh\n", err);
  ASSERT_NE(nullptr, find_symbol(run(), "fresh").node);
  EXPECT_EQ(5, find_symbol(run(), "fresh").node->value);
}

TEST_F(SymbolTableTest, LookupMissFindsNothing) {
  install(run(), "known", 42);
  testing::internal::CaptureStderr();
  const FoundSymbol found = resolve_symbol(run(), "unknown");
  EXPECT_EQ(nullptr, found.node);
  EXPECT_FALSE(found);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());  // pass 1 is silent
  EXPECT_EQ(0, found.value);
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(SymbolTableTest, LookupMissInPassTwoIsAnError) {
  run().pass = 2;
  testing::internal::CaptureStderr();
  EXPECT_EQ(nullptr, resolve_symbol(run(), "nowhere").node);
  EXPECT_EQ("\"test.asm\", Line 7: Error: symbol Undefined on pass 2 - nowhere\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(1, error_count(run()));
}

TEST_F(SymbolTableTest, LongNamesAreStoredWhole) {
  const std::string long_name = "l" + std::string(300, 'x');
  install(run(), long_name, 3);
  install(run(), long_name + "y", 4);
  ASSERT_NE(nullptr, resolve_symbol(run(), long_name).node);
  EXPECT_EQ(3, resolve_symbol(run(), long_name).value);
  ASSERT_NE(nullptr, resolve_symbol(run(), long_name + "y").node);
  EXPECT_EQ(4, resolve_symbol(run(), long_name + "y").value);
}

TEST_F(SymbolTableTest, AddReferenceAppendsTheCurrentLine) {
  install(run(), "used", 1);
  install(run(), "other", 2);
  SymNode* sym = resolve_symbol(run(), "used").node;
  SymNode* other = resolve_symbol(run(), "other").node;
  run().position.line_number = 20;
  add_reference(run(), sym);
  add_reference(run(), other);
  add_reference(run(), sym);
  run().position.line_number = 4;
  add_reference(run(), sym);
  EXPECT_EQ((std::vector<int32_t>{7, 20, 20, 4}), symbol_references(run(), *sym));
  EXPECT_EQ((std::vector<int32_t>{7, 20}), symbol_references(run(), *other));
}

// Enough symbols to make the table grow several times: each keeps its value and its place
// in definition order, and names never defined stay unknown.
TEST_F(SymbolTableTest, ManySymbolsSurviveTheTableGrowing) {
  constexpr int COUNT = 20000;
  for (int i = 0; i < COUNT; ++i) ASSERT_EQ(1, install(run(), "s" + std::to_string(i), i)) << i;
  for (int i = 0; i < COUNT; ++i) {
    const std::string name = "s" + std::to_string(i);
    const FoundSymbol found = resolve_symbol(run(), name);
    const SymNode* sym = found.node;
    ASSERT_NE(nullptr, sym) << name;
    EXPECT_EQ(i, found.value) << name;
    EXPECT_EQ(&run().symbols.nodes[static_cast<std::size_t>(i)], sym) << name;
    EXPECT_EQ(name, symbol_name(run(), *sym));
  }
  for (const char* unknown : {"s20000", "s", "s-1", "S1", "s01"})
    EXPECT_EQ(nullptr, find_symbol(run(), unknown).node) << unknown;
  EXPECT_EQ(0, error_count(run()));
}

TEST_F(SymbolTableTest, DebugModeTracesEachNewSymbol) {
  run().options.debug = 1;
  std::string err;
  install_captured("neg", -5, &err);
  EXPECT_EQ("Installing neg as -5\n", err);
  install_captured("neg", 1, &err);  // a rejected definition is not traced
  EXPECT_EQ("\"test.asm\", Line 7: Error: Symbol Redefined\n", err);
}

}  // namespace

namespace {

// = and set: a name assigned again takes its new value, in the slot a lookup reads too; pass 2
// assigns without a phasing check, since the values change on the way.
TEST_F(SymbolTableTest, AssignedNamesTakeEachNewValue) {
  EXPECT_TRUE(assign(run(), "count", 1));
  EXPECT_EQ(1, resolve_symbol(run(), "count").value);
  EXPECT_TRUE(assign(run(), "count", 2));
  EXPECT_EQ(2, resolve_symbol(run(), "count").value);
  EXPECT_EQ(2, find_symbol(run(), "count").node->value);
  run().pass = 2;
  EXPECT_TRUE(assign(run(), "count", 1));
  EXPECT_EQ(1, resolve_symbol(run(), "count").value);
  EXPECT_EQ(0, error_count(run()));
}

// A name is either assigned or defined once, never both.
TEST_F(SymbolTableTest, AssignedAndDefinedNamesStayApart) {
  ASSERT_TRUE(install(run(), "label", 5));
  ASSERT_TRUE(assign(run(), "counter", 5));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(assign(run(), "label", 6));
  EXPECT_FALSE(install(run(), "counter", 6));
  EXPECT_EQ(
      "\"test.asm\", Line 7: Error: Symbol Redefined\n"
      "\"test.asm\", Line 7: Error: Symbol Redefined\n",
      testing::internal::GetCapturedStderr());
  EXPECT_EQ(5, resolve_symbol(run(), "label").value);
  EXPECT_EQ(5, resolve_symbol(run(), "counter").value);
}

}  // namespace
