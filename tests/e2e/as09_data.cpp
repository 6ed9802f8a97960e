// e2e/as09_data.cpp: parsing of table.txt rows and of S1 records, and the row's framed source.
// Both formats are plain text: hex pairs and tab-separated fields.
#include "as09_data.hpp"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// The bytes of a string of hex pairs; throws on an odd length or a character that is not hex.
std::vector<uint8_t> hex_bytes(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::runtime_error("odd number of hex digits: " + hex);
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    // std::stoul alone would accept a leading sign or space, or stop early at a bad second digit
    // ("1g" gives 1), so each pair is checked before it is converted.
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw std::runtime_error("not hex: " + hex);
    bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  return bytes;
}

// Every tab ends a field, so n tabs give n+1 fields and adjacent tabs give an empty one; for
// example "-\tlbl\t dw lbl" gives {"-", "lbl", " dw lbl"}, and a line with no tab gives one field.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

std::filesystem::path as09_data_dir() {
  return std::filesystem::path(CARTPATCH_SOURCE_DIR) / "tests" / "e2e" / "as09";
}

std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<As09Row> parse_as09_table(const std::string& text) {
  std::vector<As09Row> rows;
  std::istringstream in(text);
  std::string line;
  // The number counts skipped comment and blank lines too, so a row's line matches its line in the
  // text.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields = split_tabs(line);
    if (fields.size() < 2)
      throw std::runtime_error("table.txt line " + std::to_string(number) + ": no tab");
    As09Row row;
    row.line = number;
    row.hex = fields[0];
    // "-" marks a row that wrote no bytes, so bytes stays empty.
    if (row.hex != "-") row.bytes = hex_bytes(row.hex);
    // Every field after the first is one source line, which keeps tabs out of the source text.
    row.source.assign(fields.begin() + 1, fields.end());
    rows.push_back(std::move(row));
  }
  return rows;
}

std::map<uint32_t, uint8_t> parse_s1_records(const std::string& text) {
  std::map<uint32_t, uint8_t> memory;
  std::istringstream in(text);
  std::string record;
  while (in >> record) {
    // Only 16-bit-address data records are read; S0 headers, S9 terminators and other types are
    // skipped.
    if (record.compare(0, 2, "S1") != 0) continue;
    const std::vector<uint8_t> data = hex_bytes(record.substr(2));
    // The first byte counts the bytes after it (two address bytes, the data, then the checksum),
    // so a record needs at least those four bytes.
    if (data.size() < 4 || data[0] + 1u != data.size())
      throw std::runtime_error("bad S1 length: " + record);
    unsigned sum = 0;
    for (const uint8_t byte : data) sum += byte;
    // The checksum is the one's complement of the low byte of the other bytes' sum, so the full
    // sum ends in $FF; for S1051000861252, $05+$10+$00+$86+$12 is $AD, and adding $52 gives $FF.
    if ((sum & 0xFF) != 0xFF) throw std::runtime_error("bad S1 checksum: " + record);
    const uint32_t address = static_cast<uint32_t>(data[1] << 8 | data[2]);
    // Data runs from index 3 up to the checksum; a later record storing the same address replaces
    // the earlier byte.
    for (std::size_t i = 3; i + 1 < data.size(); ++i)
      memory[address + static_cast<uint32_t>(i - 3)] = data[i];
  }
  return memory;
}

std::string framed_row_source(const As09Row& row) {
  // Both frame files are read again on every call.
  std::string source = read_whole_file(as09_data_dir() / "frame_before.asm");
  for (const std::string& line : row.source) source += line + "\n";
  return source + read_whole_file(as09_data_dir() / "frame_after.asm");
}
