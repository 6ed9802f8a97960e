// e2e/as09_table_test.cpp: assembles every row of as09/table.txt in its frame with
// --syntax=as09 and compares the image from $1000 with the bytes as09 wrote for the row.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "as09_data.hpp"
#include "test_support.hpp"

namespace {

constexpr std::size_t kRowStart = 0x1000;
constexpr std::size_t kForwardLabel = 0x2000;  // fwd in frame_after.asm
constexpr uint8_t kUntouched = 0xFF;           // the image beyond the ROM before any store

std::string hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text.empty() ? "-" : text;
}

// What a row must leave at $1000: as09's bytes, then one byte nothing stored, so a row that
// writes too much shows too (unless the row's bytes run up to fwd).
std::vector<uint8_t> expected_at_row(const As09Row& row) {
  std::vector<uint8_t> expected = row.bytes;
  if (kRowStart + expected.size() < kForwardLabel) expected.push_back(kUntouched);
  return expected;
}

// The image's bytes at $1000, as many as expected; fewer when the image ends before.
std::vector<uint8_t> actual_at_row(const std::string& image, std::size_t count) {
  std::vector<uint8_t> actual;
  for (std::size_t a = kRowStart; a < kRowStart + count && a < image.size(); ++a)
    actual.push_back(static_cast<uint8_t>(image[a]));
  return actual;
}

std::string row_text(const As09Row& row) {
  std::string text;
  for (const std::string& line : row.source) text += (text.empty() ? "" : " | ") + line;
  return text;
}

class As09Table : public AsmTest {};

// One failure lists every row that differs: its line in table.txt, its source lines (joined
// by " | "), as09's bytes and cartpatch's (with the untouched byte after them), and what
// cartpatch said when it did not succeed quietly.
TEST_F(As09Table, EveryRowGivesAs09sBytes) {
  const std::vector<As09Row> rows =
      parse_as09_table(read_whole_file(as09_data_dir() / "table.txt"));
  ASSERT_FALSE(rows.empty());
  write_file("frame_include.inc", read_whole_file(as09_data_dir() / "frame_include.inc"));
  std::ostringstream failures;
  int failed = 0;
  for (const As09Row& row : rows) {
    std::filesystem::remove(scratch_ + "/-patched.vec");  // a failed run must not show the last
    const RunResult run = run_patch(framed_row_source(row), {"--syntax=as09", "-q"});
    const std::vector<uint8_t> expected = expected_at_row(row);
    const std::vector<uint8_t> actual = actual_at_row(read_file("-patched.vec"), expected.size());
    if (run.status == 0 && run.err.empty() && actual == expected) continue;
    ++failed;
    failures << "table.txt:" << row.line << ": " << row_text(row) << "\n    as09 " << hex(expected)
             << "  cartpatch " << hex(actual);
    if (run.status != 0 || !run.err.empty())
      failures << "  status " << run.status
               << ", stderr: " << run.err.substr(0, run.err.find('\n'));
    failures << "\n";
  }
  EXPECT_EQ(failed, 0) << failed << " of " << rows.size() << " rows differ:\n" << failures.str();
}

}  // namespace
