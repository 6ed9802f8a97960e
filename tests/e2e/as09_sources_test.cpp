// e2e/as09_sources_test.cpp: assembles each as09/sources/<name>/main.asm (or the files its
// patch_files names) with --syntax=as09 over a ROM and checks the image is the ROM with as09's
// S-record bytes laid over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "as09_data.hpp"
#include "test_support.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRomSize = 0x2000;  // longer than any source, so ROM bytes stay past it
constexpr char kUntouched = '\xFF';       // the image beyond the ROM before any store

std::vector<std::string> source_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(as09_data_dir() / "sources"))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The patch files of a source: the lines of its patch_files, else main.asm alone. A patch of
// several files has a main.asm too, which includes them all for as09.
std::vector<std::string> patch_files(const fs::path& dir) {
  if (!fs::exists(dir / "patch_files")) return {"main.asm"};
  std::vector<std::string> files;
  std::istringstream lines(read_whole_file(dir / "patch_files"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) files.push_back(line);
  return files;
}

// The ROM, lengthened with untouched bytes up to the last byte as09 stored, with as09's
// bytes laid over it.
std::string expected_image(std::string rom, const std::map<uint32_t, uint8_t>& stored) {
  if (!stored.empty() && stored.rbegin()->first >= rom.size())
    rom.resize(stored.rbegin()->first + 1, kUntouched);
  for (const auto& [address, byte] : stored) rom[address] = static_cast<char>(byte);
  return rom;
}

// The first address where two images differ, or the shorter length when one is a prefix.
std::size_t first_difference(const std::string& a, const std::string& b) {
  const auto [at_a, at_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at_a - a.begin());
}

class As09Sources : public AsmTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(As09Sources, ImageIsRomWithAs09sBytes) {
  const fs::path dir = as09_data_dir() / "sources" / GetParam();
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "expected.s19" && entry.path().filename() != "expected.stderr")
      write_file(entry.path().filename().string(), read_whole_file(entry.path()));
  const std::string rom = cart_rom(kRomSize);
  write_file("rom.vec", rom);
  std::vector<std::string> args = {"--syntax=as09", "-q", "rom.vec"};
  for (const std::string& file : patch_files(dir)) args.push_back(file);
  const RunResult run = run_tool(args);
  EXPECT_EQ(run.status, 0);
  // A source whose last instruction ends inside one of the fixture ROM's (its bytes decode as
  // code) draws the warning recorded beside it.
  const fs::path warnings = dir / "expected.stderr";
  EXPECT_EQ(run.err, fs::exists(warnings) ? read_whole_file(warnings) : "");
  const std::string expected =
      expected_image(rom, parse_s1_records(read_whole_file(dir / "expected.s19")));
  const std::string actual = read_file("-patched.vec");
  EXPECT_EQ(actual.size(), expected.size());
  const std::size_t at = first_difference(expected, actual);
  EXPECT_EQ(at, std::min(expected.size(), actual.size()))
      << "first difference at $" << std::hex << at;
}

INSTANTIATE_TEST_SUITE_P(Sources, As09Sources, ::testing::ValuesIn(source_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
