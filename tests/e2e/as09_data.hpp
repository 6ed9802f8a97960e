// e2e/as09_data.hpp: reads the as09 reference data of tests/e2e/as09/: the rows of table.txt,
// the frame each row is assembled in, and the Motorola S-records as09 wrote for each source.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One row of table.txt: the bytes as09 wrote from $1000 and the row's source lines.
struct As09Row {
  int line = 0;                     // line number in table.txt, for reports
  std::string hex;                  // the bytes as written in the table ("-" for none)
  std::vector<uint8_t> bytes;       // the same bytes
  std::vector<std::string> source;  // the row's source lines, in order
};

// The folder holding table.txt, the frame files and sources/.
std::filesystem::path as09_data_dir();

// The whole file at path, bytes as they are.
std::string read_whole_file(const std::filesystem::path& path);

// The rows of a table.txt text; "#" lines and blank lines are skipped. Throws
// std::runtime_error naming the line when a row is malformed.
std::vector<As09Row> parse_as09_table(const std::string& text);

// Address -> byte for every byte of the S1 records of an S-record text. Throws
// std::runtime_error on a record that is malformed or whose checksum is wrong.
std::map<uint32_t, uint8_t> parse_s1_records(const std::string& text);

// The source table.txt's row is assembled as: frame_before.asm, the row's lines, then
// frame_after.asm.
std::string framed_row_source(const As09Row& row);
