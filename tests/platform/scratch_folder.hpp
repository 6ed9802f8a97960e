// platform/scratch_folder.hpp: a fresh folder for one platform test, removed after it, with the
// helpers the tests share. Portable C++ only: these tests run on Linux and, built for
// Windows, under Wine.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<unsigned> count{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = std::filesystem::temp_directory_path() /
              ("cartpatch-platform-" + std::to_string(stamp) + "-" + std::to_string(++count));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The path of name in the folder, in UTF-8 with '/' separators, as the program keeps paths.
  std::string path(const std::string& name) const {
    return reinterpret_cast<const char*>(folder_.generic_u8string().c_str()) + ("/" + name);
  }
  static std::filesystem::path native(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  static void write(const std::string& utf8, const std::string& bytes) {
    std::ofstream(native(utf8), std::ios::binary) << bytes;
  }
  static std::string read(const std::string& utf8) {
    std::ifstream in(native(utf8), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
};

// Bytes that a text mode would change: CR LF, a lone LF, byte $1A (end of file to the Windows
// C library's text mode) and the bytes after it.
inline const std::string TEXT_MODE_BYTES(
    "a\r\nb\nc\x1A"
    "d\0e\r",
    11);
