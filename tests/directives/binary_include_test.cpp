// directives/binary_include_test.cpp: incbin lays a file's bytes, or a range of them, at the
// location counter; a range outside the file is an error, and the file is an input.
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

class BinaryIncludeTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    write_file("tile.bin", std::string("\x01\x02\x03\x04\x05", 5));
    std::filesystem::create_directory(scratch_ + "/folder");
  }
  // The image's bytes from $10 on.
  std::string image_at_10(std::size_t count) {
    return read_file("-patched.vec").substr(0x10, count);
  }
};

TEST_F(BinaryIncludeTest, BytesOfTheFileOrOfARange) {
  const struct {
    const char* operand;
    std::string bytes;
  } cases[] = {
      {"\"tile.bin\"", std::string("\x01\x02\x03\x04\x05", 5)},
      {"\"tile.bin\",2", std::string("\x03\x04\x05", 3)},
      {"\"tile.bin\",1,2", std::string("\x02\x03", 2)},
      {"\"tile.bin\",5", std::string()},
      {"\"tile.bin\",0,0", std::string()},
  };
  for (const auto& c : cases) {
    const RunResult r =
        run_patch(std::string(" org $10\n incbin ") + c.operand + "\n fcb $EE\n", {"-q"});
    EXPECT_EQ("", r.err) << c.operand;
    EXPECT_EQ(c.bytes + "\xEE", image_at_10(c.bytes.size() + 1)) << c.operand;
  }
}

TEST_F(BinaryIncludeTest, ARangeOutsideTheFileIsAnError) {
  const struct {
    const char* operand;
    const char* message;
  } cases[] = {
      {"\"tile.bin\",6", "Range outside \"tile.bin\" (5 bytes)"},
      {"\"tile.bin\",2,4", "Range outside \"tile.bin\" (5 bytes)"},
      {"\"tile.bin\",-1", "Range outside \"tile.bin\" (5 bytes)"},
      {"\"tile.bin\",0,-2", "Negative count"},
      {"\"none.bin\"", "Can't find incbin file \"none.bin\" - tried \"none.bin\""},
      {"\"folder\"", "Can't open incbin file \"folder\" - Is a directory"},
      {"tile.bin", "Missing quotes around \"tile.bin\""},
      {"", "Missing file name"},
  };
  for (const auto& c : cases) {
    const RunResult r = run_patch(std::string(" incbin ") + c.operand + "\n", {"-q"});
    EXPECT_EQ(1, r.status) << c.operand;
    EXPECT_EQ(std::string("\"patch.asm\", Line 1: Error: ") + c.message + "\n", r.err) << c.operand;
  }
}

// Like an included file, the file is an input: no output may be written over it.
TEST_F(BinaryIncludeTest, TheFileIsAnInput) {
  write_file("rom.bin.tmp", "raw");
  const RunResult r = run_patch(" incbin \"rom.bin.tmp\"\n", {"-q", "-b"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: Output file \"rom.bin.tmp\" is the input file \"rom.bin.tmp\"\n\n", r.err);
  EXPECT_EQ("raw", read_file("rom.bin.tmp"));
}

// In bss the bytes are not stored: incbin only moves the location counter there.
TEST_F(BinaryIncludeTest, InBssOnlyTheCounterMoves) {
  const RunResult r = run_patch(
      " bss\n org $10\n incbin \"tile.bin\"\nafter equ *\n code\n org $10\n"
      " fcb after\n",
      {"-q"});
  EXPECT_EQ("", r.err);
  EXPECT_EQ("\x15", image_at_10(1));
}

}  // namespace
