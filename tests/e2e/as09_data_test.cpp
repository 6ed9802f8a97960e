// e2e/as09_data_test.cpp: checks the as09 reference data can be read as the as09-syntax tests
// read it: every table row parses, and every source's S-records have good checksums.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "as09_data.hpp"

namespace fs = std::filesystem;

TEST(As09Data, TableRowsAndSourceRecordsParse) {
  const std::vector<As09Row> rows =
      parse_as09_table(read_whole_file(as09_data_dir() / "table.txt"));
  // The count is a floor that fails if the table stops being read partway.
  EXPECT_GT(rows.size(), 500u);
  for (const As09Row& row : rows) {
    EXPECT_FALSE(row.source.empty()) << "table.txt:" << row.line;
    // A hex column must give one byte for every two digits.
    EXPECT_TRUE(row.hex == "-" || row.bytes.size() * 2 == row.hex.size())
        << "table.txt:" << row.line;
  }
  for (const auto& entry : fs::directory_iterator(as09_data_dir() / "sources")) {
    EXPECT_TRUE(fs::exists(entry.path() / "main.asm")) << entry.path();
    EXPECT_FALSE(parse_s1_records(read_whole_file(entry.path() / "expected.s19")).empty())
        << entry.path();
  }
}

TEST(As09Data, S1RecordsGiveEachByteItsAddress) {
  // Only the S1 record is kept: count $05, address $1000, bytes $86 $12, checksum $52.
  const auto memory = parse_s1_records("S00600004844521B\nS1051000861252\nS9030000FC\n");
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory.at(0x1000), 0x86);
  EXPECT_EQ(memory.at(0x1001), 0x12);
  // With $53 the sum ends in $00, not $FF.
  EXPECT_THROW(parse_s1_records("S1051000861253"), std::runtime_error);  // checksum off by one
}

TEST(As09Data, TableRowsSplitIntoBytesAndSourceLines) {
  const auto rows = parse_as09_table("# group\n8612\t lda #$12\n-\tlbl\t dw lbl\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].bytes, (std::vector<uint8_t>{0x86, 0x12}));
  EXPECT_TRUE(rows[1].bytes.empty());
  EXPECT_EQ(rows[1].source, (std::vector<std::string>{"lbl", " dw lbl"}));
  // A row with no tab has no source and is rejected.
  EXPECT_THROW(parse_as09_table("86\n"), std::runtime_error);
}
