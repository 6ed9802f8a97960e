// symbols/symbol_reports_test.cpp: the symbol file, the cross-reference file and the debug
// trace of the cross-reference walk, compared byte for byte.
#include <algorithm>
#include <cstdio>
#include <string>

#include "driver/run.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "symbols/symbol_reports.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

class SymbolReportsTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    run().position.line_number = 1;
  }

  // Defines name with value on line, in pass 1.
  void define(const std::string& name, int32_t value, int32_t line = 1) {
    run().position.line_number = line;
    ASSERT_EQ(1, install(run(), name, value)) << name;
  }

  // Adds pass-2 uses of name on these lines.
  void use(const std::string& name, std::initializer_list<int32_t> lines) {
    for (const int32_t line : lines) {
      run().position.line_number = line;
      add_reference(run(), find_symbol(run(), name).node);
    }
  }

  // Runs the report into a fresh file and returns the file's bytes; trace gets stderr.
  std::string report(FILE*& stream, void (*write)(SymbolsRun&), std::string* trace = nullptr) {
    stream = std::fopen("report.out", "wb");
    run().pass = 2;
    run().position.line_number = 0;
    testing::internal::CaptureStderr();
    write(run());
    const std::string err = testing::internal::GetCapturedStderr();
    if (trace != nullptr) *trace = err;
    std::fclose(stream);
    stream = nullptr;
    return read_file("report.out");
  }
  std::string symbol_file(std::string* trace = nullptr) {
    return report(run().files.symbols, write_symbol_file, trace);
  }
  std::string cross_file(std::string* trace = nullptr) {
    return report(run().files.xref, write_xref_file, trace);
  }
};

TEST_F(SymbolReportsTest, SymbolFileIsSortedByteWise) {
  // Defined out of order; '.' 46 < '0' 48 < '_' 95 < 'b' 98, upper case before lower case,
  // a prefix before its extensions, and bytes above 127 last.
  for (const char* name : {"ab", "a_", "a\xE9", "a0", "a.b", "a", "Zed", "B"}) define(name, 0);
  EXPECT_EQ(
      "B          0000\n"
      "Zed        0000\n"
      "a          0000\n"
      "a.b        0000\n"
      "a0         0000\n"
      "a_         0000\n"
      "ab         0000\n"
      "a\xE9         0000\n",
      symbol_file());
}

// A name holds no NUL when it comes from a source line; given one, the bytes after it still
// decide the order, though the name is printed only up to it.
TEST_F(SymbolReportsTest, NamesEqualUpToANulSortByAllTheirBytes) {
  define(std::string("a\0b", 3), 2);
  define("a", 1);
  define(std::string("a\0a", 3), 3);
  EXPECT_EQ(
      "a          0001\n"
      "a          0003\n"
      "a          0002\n",
      symbol_file());
}

TEST_F(SymbolReportsTest, SymbolFileValueColumn) {
  define("small", 0x12);
  define("word", 0xBEEF);
  define("wide", 0x12345);
  define("negative", -1);
  define("tenletters", 1);
  define("elevenchars", 2);  // pushes the value to the right
  EXPECT_EQ(
      "elevenchars 0002\n"
      "negative   ffffffff\n"
      "small      0012\n"
      "tenletters 0001\n"
      "wide       12345\n"
      "word       beef\n",
      symbol_file());
}

TEST_F(SymbolReportsTest, EmptyTableWritesEmptyFiles) {
  run().options.debug = 1;
  std::string trace;
  EXPECT_EQ("", symbol_file(&trace));
  EXPECT_EQ("", trace);
  EXPECT_EQ("", cross_file(&trace));
  EXPECT_EQ("Entering cross\n", trace);
}

TEST_F(SymbolReportsTest, CrossReferenceLines) {
  define("start", 0x1234, 3);
  define("unused", 0x10, 4);
  define("far", -2, 5);
  use("start", {10});
  use("far", {12345, 7});
  use("start", {12});
  use("far", {7});  // every use in order, repeats included
  EXPECT_EQ(
      "far        fffffffe *0005 12345 0007 0007 \n"
      "start      1234 *0003 0010 0012 \n"
      "unused     0010 *0004 \n",
      cross_file());
}

TEST_F(SymbolReportsTest, CrossReferenceWrapsAtTenThenEleven) {
  define("busy", 0x100, 1);
  for (int32_t line = 2; line <= 25; ++line) use("busy", {line});
  const std::string indent(22, ' ');
  EXPECT_EQ("busy       0100 *0001 0002 0003 0004 0005 0006 0007 0008 0009 0010 \n" + indent +
                "0011 0012 0013 0014 0015 0016 0017 0018 0019 0020 0021 \n" + indent +
                "0022 0023 0024 0025 \n",
            cross_file());
}

TEST_F(SymbolReportsTest, CrossReferenceWrapsOnlyBeforeAFurtherNumber) {
  struct Case {
    int refs;
    int lines;
  };
  const Case cases[] = {
      // clang-format off
      // refs  lines
      {1,      1},
      {10,     1},
      {11,     2},
      {21,     2},
      {22,     3},
      {32,     3},
      {33,     4},
      // clang-format on
  };
  for (const Case& c : cases) {
    reset_run();
    define("s", 0, 1);
    for (int i = 1; i < c.refs; ++i) use("s", {i + 1});
    const std::string text = cross_file();
    int lines = 0;
    for (const char ch : text) lines += ch == '\n';
    EXPECT_EQ(c.lines, lines) << c.refs;
    EXPECT_EQ(' ', text[text.size() - 2]) << c.refs;  // each number ends in a blank, then LF
  }
}

// The debug trace of the cross-reference walk follows the tree that inserting the names in
// definition order builds: "Entering cross" for every node and every empty subtree on the
// way down, the symbol's own trace between its left and right subtrees.
TEST_F(SymbolReportsTest, CrossWalkTraceFollowsDefinitionOrder) {
  struct Case {
    const char* defined;   // one letter per symbol, in definition order
    const char* expected;  // E for "Entering cross", a letter for that symbol's trace
  };
  const Case cases[] = {
      // clang-format off
      // defined     expected
      {"a",          "EEaE"},
      {"abc",        "EEaEEbEEcE"},       // sorted order: a chain to the right
      {"cba",        "EEEEaEbEcE"},       // reverse order: a chain to the left
      {"bacd",       "EEEaEbEEcEEdE"},
      {"mcxaezd",    "EEEEaEcEEEdEeEmEExEEzE"},  // worked by hand below
      // clang-format on
  };
  // mcxaezd: m at the root; c left of m and x right; a and e under c; d left of e; z right
  // of x. Walk: m(c(a(-,-), e(d(-,-), -)), x(-, z(-,-))), entering each node and each "-".
  for (const Case& c : cases) {
    reset_run();
    for (const char* p = c.defined; *p != '\0'; ++p) define(std::string(1, *p), *p - 'a');
    std::string expected;
    for (const char* p = c.expected; *p != '\0'; ++p) {
      if (*p == 'E') {
        expected += "Entering cross\n";
      } else {
        char line[64];
        std::snprintf(line, sizeof line, "         cross %-10s %04x *\n",
                      std::string(1, *p).c_str(), static_cast<unsigned>(*p - 'a'));
        expected += line;
      }
    }
    run().options.debug = 1;
    std::string trace;
    cross_file(&trace);
    EXPECT_EQ(expected, trace) << c.defined;
  }
}

TEST_F(SymbolReportsTest, QuietModeSilencesTheCrossWalkTrace) {
  define("a", 1);
  run().options.debug = 1;
  run().options.quiet = 1;
  std::string trace;
  EXPECT_EQ("a          0001 *0001 \n", cross_file(&trace));
  EXPECT_EQ("", trace);
}

TEST_F(SymbolReportsTest, HundredThousandSortedLabels) {
  constexpr int COUNT = 100000;
  char name[16];
  for (int i = 0; i < COUNT; ++i) {
    std::snprintf(name, sizeof name, "L%06d", i);
    define(name, i, i + 1);
  }
  const std::string symbols = symbol_file();
  const std::string crossref = cross_file();
  EXPECT_EQ(COUNT, std::count(symbols.begin(), symbols.end(), '\n'));
  EXPECT_EQ(COUNT, std::count(crossref.begin(), crossref.end(), '\n'));
  EXPECT_EQ("L000000    0000\nL000001    0001\n", symbols.substr(0, 32));
  EXPECT_EQ("L099999    1869f\n", symbols.substr(symbols.size() - 17));
  EXPECT_EQ("L000000    0000 *0001 \nL000001    0001 *0002 \n", crossref.substr(0, 46));
  EXPECT_EQ("L099999    1869f *100000 \n", crossref.substr(crossref.size() - 26));
}

TEST_F(SymbolReportsTest, WholeRunListsDefinitionsThenPassTwoUses) {
  const RunResult run = run_patch(
      " org $100\n"
      "first fcb 1\n"
      " fdb later,first\n"
      " fcb first-first\n"
      "later equ $1234\n",
      {"--quiet", "--symbols", "--xref"});
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "first      0100\n"
      "later      1234\n",
      read_file("rom.sym"));
  EXPECT_EQ(
      "first      0100 *0002 0003 0004 0004 \n"
      "later      1234 *0005 0003 \n",
      read_file("rom.crf"));
}

}  // namespace
