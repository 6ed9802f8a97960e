// front/source_reader_test.cpp: pieces cut from blocks exactly as fgets would cut them, sources
// that are read once and kept for pass 2, the size limit of such a copy, and stacked readers.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "front/line_reader.hpp"
#include "front/source_reader.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class SourceReaderTest : public AsmTest {
 protected:
  // Every piece of the source, as next_piece gives them (NUL bytes included).
  static std::vector<std::string> pieces_of(SourceReader& source) {
    std::vector<std::string> pieces;
    char line[LINE_SIZE];
    for (std::size_t n; (n = source.next_piece(line, LINE_TEXT_MAX)) > 0;)
      pieces.emplace_back(line, n);
    return pieces;
  }

  // What fgets makes of the file: the splitting rules the reader must keep.
  std::vector<std::string> fgets_pieces(const std::string& name) {
    std::vector<std::string> pieces;
    FILE* in = std::fopen((scratch_ + "/" + name).c_str(), "r");
    char line[LINE_TEXT_MAX + 1];
    for (long at = 0; std::fgets(line, sizeof line, in) != nullptr; at = std::ftell(in))
      pieces.emplace_back(line, static_cast<std::size_t>(std::ftell(in) - at));
    std::fclose(in);
    return pieces;
  }
};

// Lines of every length around the piece limit, CR LF, NUL bytes and a last line without LF,
// in a file several blocks long, so that pieces straddle every block boundary.
TEST_F(SourceReaderTest, PiecesMatchFgetsAcrossBlocks) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{700} << 10); ++i) {
    const std::size_t length = static_cast<std::size_t>((i * 37) % 600);
    text += std::string(length, static_cast<char>('a' + i % 26));
    if (i % 11 == 0) text += '\0';
    text += i % 5 == 0 ? "\r\n" : "\n";
  }
  text += "last line without LF";
  write_file("big.asm", text);

  SourceReader source;
  ASSERT_TRUE(source.open(run(), 1, "big.asm"));
  EXPECT_EQ(fgets_pieces("big.asm"), pieces_of(source));
}

// The text length of each piece is what strnlen makes of it: NULs alone, in runs, at a
// piece's start and end, and across block boundaries, in a file and in a kept copy.
TEST_F(SourceReaderTest, TextLengthStopsAtTheFirstNul) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{300} << 10); ++i) {
    const std::size_t length = static_cast<std::size_t>((i * 53) % 300);
    std::string line(length, static_cast<char>('a' + i % 26));
    if (i % 7 == 0 && length > 0) line[(i * 13) % length] = '\0';
    if (i % 19 == 0) line = std::string(3, '\0') + line;
    text += line;
    text += "\n";
  }
  write_file("nuls.asm", text);
  ASSERT_EQ(0, mkfifo("nuls.fifo", 0600));
  const pid_t writer = fork();
  if (writer == 0) {
    FILE* out = std::fopen("nuls.fifo", "w");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    _exit(0);
  }
  for (const char* path : {"nuls.asm", "nuls.fifo"}) {
    SourceReader source;
    ASSERT_TRUE(source.open(run(), 1, path)) << path;
    char line[LINE_SIZE];
    std::size_t pieces = 0;
    for (std::size_t n, length; (n = source.next_piece(line, LINE_TEXT_MAX, length)) > 0; ++pieces)
      ASSERT_EQ(::strnlen(line, n), length) << path << " piece " << pieces;
    EXPECT_GT(pieces, 1000u) << path;
  }
  waitpid(writer, nullptr, 0);
}

TEST_F(SourceReaderTest, UnopenableSources) {
  struct Case {
    const char* path;
    int error;
  };
  ASSERT_EQ(0, mkdir("dir", 0755));
  const Case cases[] = {
      {"missing.asm", ENOENT}, {"dir", EISDIR},  // a directory opens but cannot be read
  };
  for (const Case& c : cases) {
    SourceReader source;
    errno = 0;
    EXPECT_FALSE(source.open(run(), 1, c.path)) << c.path;
    EXPECT_EQ(c.error, errno) << c.path;
  }
}

// A FIFO gives its text once: pass 1 keeps it, and pass 2 reads the copy without opening
// the FIFO again (which would wait for a writer that is gone).
TEST_F(SourceReaderTest, FifoIsReadOnceAndKeptForPassTwo) {
  ASSERT_EQ(0, mkfifo("pipe.asm", 0644));
  const std::string text = "* one\n lda #1\r\nlast";
  const pid_t writer = fork();
  if (writer == 0) {
    FILE* out = std::fopen("pipe.asm", "w");
    std::fputs(text.c_str(), out);
    std::fclose(out);
    _exit(0);
  }
  const std::vector<std::string> expected = {"* one\n", " lda #1\r\n", "last"};
  SourceReader source;
  ASSERT_TRUE(source.open(run(), 3, "pipe.asm"));
  EXPECT_EQ(expected, pieces_of(source));
  source.close();
  waitpid(writer, nullptr, 0);

  run().pass = 2;
  ASSERT_TRUE(source.open(run(), 3, "pipe.asm"));
  EXPECT_EQ(expected, pieces_of(source)) << "pass 2 reads the copy";
  EXPECT_EQ(1u, run().source_copies.size());
}

TEST_F(SourceReaderTest, EndlessDeviceStopsAtTheLimit) {
  SourceReader source;
  try {
    source.open(run(), 1, "/dev/zero");
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& failure) {
    EXPECT_STREQ("Patch source \"/dev/zero\" is not a regular file and holds more than 64 MiB",
                 failure.what());
  }
}

// Only the three bytes of a UTF-8 byte-order mark at the very start are skipped, whether the
// source is read in blocks or kept from a pipe.
TEST_F(SourceReaderTest, ByteOrderMarkAtTheStartIsSkipped) {
  const std::string BOM = "\xEF\xBB\xBF";
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      // clang-format off
      {BOM + " nop\n",           {" nop\n"}},
      {BOM,                      {}},
      {BOM + BOM + "x\n",        {BOM + "x\n"}},       // a second mark is text
      {"\n" + BOM + "x\n",       {"\n", BOM + "x\n"}},  // not at the start
      {"\xEF\xBB x\n",           {"\xEF\xBB x\n"}},     // not a whole mark
      {"\xEF\xBB",               {"\xEF\xBB"}},
      // clang-format on
  };
  for (const auto& c : cases) {
    write_file("bom.asm", c.text);
    SourceReader source;
    ASSERT_TRUE(source.open(run(), 1, "bom.asm"));
    EXPECT_EQ(c.pieces, pieces_of(source)) << testing::PrintToString(c.text);
  }

  run().source_copies[4] = BOM + " kept\n";  // what a pipe read in pass 1 left
  SourceReader kept;
  ASSERT_TRUE(kept.open(run(), 4, "pipe.asm"));
  EXPECT_EQ(std::vector<std::string>{" kept\n"}, pieces_of(kept));
}

// An included source is read by a reader stacked on the one being read: its lines are
// numbered from 1 under its own name, and the outer position comes back when it closes.
TEST_F(SourceReaderTest, StackedReaderGivesThePositionBack) {
  run().command.files = {"rom.vec", "main.asm"};
  run().command.patch_file_count = 1;
  run().position.file_number = 1;
  run().position.line_number = 7;
  write_file("inner.asm", "* inner\n bogus\n");

  testing::internal::CaptureStderr();
  {
    SourceReader inner;
    ASSERT_TRUE(inner.open(run(), 2, "inner.asm"));
    inner.stack_on_top(run().position, "inner.asm");
    read_lines(run(), inner);
    EXPECT_EQ(2, run().position.line_number);
  }
  error(run(), "after");
  EXPECT_EQ(
      "\"inner.asm\", Line 2: Error: Unrecognized Mnemonic \"bogus\"\n"
      "\"main.asm\", Line 7: Error: after\n",
      testing::internal::GetCapturedStderr());
  EXPECT_EQ(7, run().position.line_number);
  EXPECT_EQ(nullptr, run().position.included_name);
}

}  // namespace
