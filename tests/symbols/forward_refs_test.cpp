// symbols/forward_refs_test.cpp: the work file "Fwd_refs": its 8-byte records, the rewind and
// replay, short and failed reads and writes, the exit handler, symbolic links and the lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "test_support.hpp"
#include "work_file.hpp"

namespace {

constexpr int RECORD_SIZE = 8;  // file number and line number, 4 bytes each

class ForwardRefsTest : public AsmTest {
 protected:
  // Runs step; returns the fatal message it ended with, or "" when it returned.
  template <typename Step>
  static std::string fatal_of(Step step) {
    try {
      step();
    } catch (const FatalError& failure) {
      return failure.what();
    }
    return "";
  }

  // What step wrote to standard error.
  template <typename Step>
  static std::string stderr_of(Step step) {
    testing::internal::CaptureStderr();
    step();
    return testing::internal::GetCapturedStderr();
  }

  // Appends raw bytes to the open work file, as a damaged file would hold them.
  void append_raw(const std::string& bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
              ::write(run().work_file_descriptor, bytes.data(), bytes.size()));
  }

  static std::string record(int32_t file, int32_t line) {
    std::string bytes(RECORD_SIZE, '\0');
    std::memcpy(bytes.data(), &file, 4);
    std::memcpy(bytes.data() + 4, &line, 4);
    return bytes;
  }

  void mark(int32_t file, int32_t line) {
    run().position.file_number = file;
    run().position.line_number = line;
    fwdmark(run());
  }

  std::string scratch_path(const std::string& name) const { return scratch_ + "/" + name; }
};

TEST_F(ForwardRefsTest, InitCreatesAnEmptyWorkFile) {
  open_forward_refs(run());
  EXPECT_GE(run().work_file_descriptor, 0);
  EXPECT_TRUE(work_file_created(run()));
  struct stat info {};
  ASSERT_EQ(0, ::lstat(scratch_path("Fwd_refs").c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(0, info.st_size);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(0644u & ~mask, info.st_mode & 0777u);
}

TEST_F(ForwardRefsTest, InitTruncatesAnExistingFile) {
  write_file("Fwd_refs", record(9, 9) + record(9, 10));
  open_forward_refs(run());
  EXPECT_EQ("", read_file("Fwd_refs"));
  rewind_forward_refs(run());
  EXPECT_EQ(0, next_forward_record(run()).file);
  EXPECT_EQ(0, next_forward_record(run()).line);
}

TEST_F(ForwardRefsTest, RecordsAreFileAndLineInMachineOrder) {
  open_forward_refs(run());
  mark(1, 5);
  mark(1, 5);  // two undefined names on one line: two equal records
  mark(2, 0x01020304);
  flush_forward_refs(run());
  EXPECT_EQ(record(1, 5) + record(1, 5) + record(2, 0x01020304), read_file("Fwd_refs"));
}

TEST_F(ForwardRefsTest, RewindAndReplayInOrder) {
  open_forward_refs(run());
  mark(1, 5);
  mark(1, 9);
  mark(3, 2);
  rewind_forward_refs(run());
  EXPECT_EQ(1, next_forward_record(run()).file);
  EXPECT_EQ(5, next_forward_record(run()).line);
  const std::pair<int32_t, int32_t> rest[] = {{1, 9}, {3, 2}, {0, 0}, {0, 0}};
  for (const auto& [file, line] : rest) {
    fwdnext(run());
    EXPECT_EQ(file, next_forward_record(run()).file) << file << "," << line;
    EXPECT_EQ(line, next_forward_record(run()).line) << file << "," << line;
  }
}

TEST_F(ForwardRefsTest, RewindOfAnEmptyFileGivesNothingPending) {
  // A replay leaves a record pending; a new, empty work file must not give it again.
  open_forward_refs(run());
  mark(7, 7);
  rewind_forward_refs(run());
  ASSERT_EQ(7, next_forward_record(run()).line);
  close_forward_refs(run());
  run().options.debug = 1;
  open_forward_refs(run());
  EXPECT_EQ("First fwd ref: 0,0\n", stderr_of([this] { rewind_forward_refs(run()); }));
  EXPECT_EQ(0, next_forward_record(run()).file);
  EXPECT_EQ(0, next_forward_record(run()).line);
}

TEST_F(ForwardRefsTest, DebugTraceOfTheReplay) {
  run().options.debug = 1;
  open_forward_refs(run());
  mark(1, 3);
  mark(2, 7);
  EXPECT_EQ("First fwd ref: 1,3\n", stderr_of([this] { rewind_forward_refs(run()); }));
  EXPECT_EQ("Ffn stat=4 F_ref stat=4  Next Fwd ref: 2,7\n", stderr_of([this] { fwdnext(run()); }));
  EXPECT_EQ("Ffn stat=0 F_ref stat=0  Next Fwd ref: 0,0\n", stderr_of([this] { fwdnext(run()); }));
}

// More records than one block holds: written whole and in order, replayed across the blocks.
TEST_F(ForwardRefsTest, RecordsBeyondOneBlock) {
  constexpr int32_t COUNT = 2 * WORK_FILE_BLOCK_SIZE / RECORD_SIZE + 3;
  open_forward_refs(run());
  std::string expected;
  for (int32_t i = 1; i <= COUNT; ++i) {
    mark(1 + i / 1000, i);
    expected += record(1 + i / 1000, i);
  }
  rewind_forward_refs(run());
  EXPECT_EQ(expected, read_file("Fwd_refs"));
  for (int32_t i = 1; i <= COUNT; ++i) {
    ASSERT_EQ(1 + i / 1000, next_forward_record(run()).file) << i;
    ASSERT_EQ(i, next_forward_record(run()).line) << i;
    fwdnext(run());
  }
  EXPECT_EQ(0, next_forward_record(run()).file);
  EXPECT_EQ(0, next_forward_record(run()).line);
}

// A record cut short, in either field, ends the records: nothing more is pending.
TEST_F(ForwardRefsTest, ShortReadInNextIsTheEnd) {
  for (std::size_t cut = 1; cut < RECORD_SIZE; ++cut) {
    open_forward_refs(run());
    append_raw(record(1, 5) + record(2, 0x7FFFFFFF).substr(0, cut));
    rewind_forward_refs(run());
    ASSERT_EQ(1, next_forward_record(run()).file) << cut;
    fwdnext(run());
    EXPECT_EQ(0, next_forward_record(run()).file) << cut << " bytes of the second record";
    EXPECT_EQ(0, next_forward_record(run()).line) << cut << " bytes of the second record";
    close_forward_refs(run());
  }
}

TEST_F(ForwardRefsTest, ShortReadInRewindIsFatal) {
  struct Case {
    std::size_t bytes;
    const char* message;
  };
  const Case cases[] = {
      {1, "Failed to read all data from forward refs file \"Fwd_refs\".  Got 1 of 4 bytes"},
      {3, "Failed to read all data from forward refs file \"Fwd_refs\".  Got 3 of 4 bytes"},
      {6, "Failed to read all data from forward refs file \"Fwd_refs\".  Got 2 of 4 bytes"},
      {7, "Failed to read all data from forward refs file \"Fwd_refs\".  Got 3 of 4 bytes"},
  };
  for (const Case& c : cases) {
    open_forward_refs(run());
    append_raw(record(4, 6).substr(0, c.bytes));
    EXPECT_EQ(c.message, fatal_of([this] { rewind_forward_refs(run()); })) << c.bytes << " bytes";
    close_forward_refs(run());
  }
}

// Reading nothing is no error: a file that ends after a file number leaves the line at 0.
TEST_F(ForwardRefsTest, RewindOfAFileNumberAlone) {
  open_forward_refs(run());
  append_raw(record(4, 6).substr(0, 4));
  rewind_forward_refs(run());
  EXPECT_EQ(4, next_forward_record(run()).file);
  EXPECT_EQ(0, next_forward_record(run()).line);
}

TEST_F(ForwardRefsTest, FailedReadInRewindIsFatal) {
  run().work_file_descriptor = ::open(scratch_path("write-only").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(run().work_file_descriptor, 0);
  EXPECT_EQ("Error re-reading forward refs file \"Fwd_refs\" - Bad file descriptor",
            fatal_of([this] { rewind_forward_refs(run()); }));
}

TEST_F(ForwardRefsTest, FailedWriteOfTheFileNumberIsFatal) {
  write_file("read-only", "");
  run().work_file_descriptor = ::open(scratch_path("read-only").c_str(), O_RDONLY);
  ASSERT_GE(run().work_file_descriptor, 0);
  EXPECT_EQ("Error writing forward refs file \"Fwd_refs\" - Bad file descriptor", fatal_of([this] {
              mark(1, 1);
              flush_forward_refs(run());
            }));
}

// A file-size limit makes the write of either field fail or come out short; the message is
// the one of the field where the file stops, also past the first block of records.
TEST_F(ForwardRefsTest, WritesStoppedByTheFileSizeLimit) {
  struct Case {
    rlim_t limit;
    std::size_t records;
    const char* message;
  };
  constexpr std::size_t BLOCK_RECORDS = WORK_FILE_BLOCK_SIZE / RECORD_SIZE;
  const Case cases[] = {
      // clang-format off
      // limit                  records             message
      {0,                       1,                  "Error writing forward refs file \"Fwd_refs\" - File too large"},
      {2,                       1,                  "Failed to write all data to forward refs file \"Fwd_refs\" - wrote 2 of 4 bytes"},
      {4,                       1,                  "Error writing to forward refs file \"Fwd_refs\" - File too large"},
      {7,                       1,                  "Failed to write all data to forward refs file \"Fwd_refs\" - wrote 3 of 4 bytes"},
      {98,                      BLOCK_RECORDS,      "Failed to write all data to forward refs file \"Fwd_refs\" - wrote 2 of 4 bytes"},
      {WORK_FILE_BLOCK_SIZE,          BLOCK_RECORDS + 1,  "Error writing forward refs file \"Fwd_refs\" - File too large"},
      {WORK_FILE_BLOCK_SIZE + 4,      BLOCK_RECORDS + 1,  "Error writing to forward refs file \"Fwd_refs\" - File too large"},
      // clang-format on
  };
  struct rlimit saved {};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
  void (*const saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    open_forward_refs(run());
    struct rlimit limit = saved;
    limit.rlim_cur = c.limit;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    const std::string message = fatal_of([this, &c] {
      for (std::size_t i = 0; i < c.records; ++i) mark(1, 1);
      flush_forward_refs(run());
    });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(c.message, message) << "limit " << c.limit;
    close_forward_refs(run());
  }
  std::signal(SIGXFSZ, saved_handler);
}

TEST_F(ForwardRefsTest, ExitHandlerRemovesTheFileItMade) {
  open_forward_refs(run());
  mark(1, 1);
  EXPECT_EQ("", stderr_of([this] { close_work_file_at_exit(run()); }));
  EXPECT_EQ(-1, run().work_file_descriptor);
  EXPECT_FALSE(file_exists("Fwd_refs"));
  write_file("Fwd_refs", "later");
  close_work_file_at_exit(run());  // runs once only
  EXPECT_TRUE(file_exists("Fwd_refs"));
}

TEST_F(ForwardRefsTest, ExitHandlerKeepsTheFileInDebugMode) {
  run().options.debug = 1;
  open_forward_refs(run());
  mark(2, 3);
  EXPECT_EQ("Cleaned up.\n", stderr_of([this] { close_work_file_at_exit(run()); }));
  EXPECT_EQ(-1, run().work_file_descriptor);
  EXPECT_EQ(record(2, 3), read_file("Fwd_refs"));
}

// The exit handler may not end the process through fatal(): it reports the failure in the
// same words and goes on closing.
TEST_F(ForwardRefsTest, ExitHandlerReportsAFailedWriteOfHeldRecords) {
  run().command.program_name = "cartpatch";
  write_file("read-only", "");
  run().work_file_descriptor = ::open(scratch_path("read-only").c_str(), O_RDONLY);
  ASSERT_GE(run().work_file_descriptor, 0);
  mark(1, 1);
  EXPECT_EQ("cartpatch: Error writing forward refs file \"Fwd_refs\" - Bad file descriptor\n\n",
            stderr_of([this] { close_work_file_at_exit(run()); }));
  EXPECT_EQ(-1, run().work_file_descriptor);
}

TEST_F(ForwardRefsTest, ExitHandlerRemovesNothingItDidNotMake) {
  write_file("Fwd_refs", "another run's");
  close_work_file_at_exit(run());
  EXPECT_EQ("another run's", read_file("Fwd_refs"));
}

TEST_F(ForwardRefsTest, CloseIsSafeTwice) {
  open_forward_refs(run());
  close_forward_refs(run());
  EXPECT_EQ(-1, run().work_file_descriptor);
  close_forward_refs(run());
  EXPECT_EQ(-1, run().work_file_descriptor);
}

TEST_F(ForwardRefsTest, WorkFileThatCannotBeMade) {
  ASSERT_EQ(0, ::mkdir(scratch_path("Fwd_refs").c_str(), 0755));
  EXPECT_EQ("Can't create temp file \"Fwd_refs\" - Is a directory",
            fatal_of([this] { open_forward_refs(run()); }));
  EXPECT_EQ(-1, run().work_file_descriptor);
  EXPECT_FALSE(work_file_created(run()));
}

// The work file is never followed through a symbolic link, whether its target exists or not;
// the link and its target are left as they were.
TEST_F(ForwardRefsTest, SymbolicLinkIsRefused) {
  write_file("precious", "keep me");
  write_file("rom.vec", cart_rom(64));
  write_file("patch.asm", " fcb 1\n");
  for (const char* target : {"precious", "absent"}) {
    ASSERT_EQ(0, ::symlink(target, scratch_path("Fwd_refs").c_str()));
    const RunResult r = run_tool({"rom.vec", "patch.asm"});
    EXPECT_EQ(1, r.status) << target;
    EXPECT_EQ(
        "cartpatch: Can't create temp file \"Fwd_refs\" - Too many levels of symbolic links\n\n",
        r.err)
        << target;
    char link[64] = {};
    EXPECT_EQ(static_cast<ssize_t>(std::strlen(target)),
              ::readlink(scratch_path("Fwd_refs").c_str(), link, sizeof link - 1))
        << target;
    EXPECT_STREQ(target, link);
    EXPECT_FALSE(file_exists("-patched.vec")) << target;
    ASSERT_EQ(0, ::unlink(scratch_path("Fwd_refs").c_str()));
  }
  EXPECT_EQ("keep me", read_file("precious"));
  EXPECT_FALSE(file_exists("absent"));
}

// A "Fwd_refs" that is a second hard link of another file is not emptied: the run stops.
TEST_F(ForwardRefsTest, HardLinkIsRefused) {
  write_file("precious", "keep me");
  write_file("rom.vec", cart_rom(64));
  write_file("patch.asm", " fcb 1\n");
  ASSERT_EQ(0, ::link(scratch_path("precious").c_str(), scratch_path("Fwd_refs").c_str()));
  const RunResult r = run_tool({"rom.vec", "patch.asm"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: Can't create temp file \"Fwd_refs\" - Too many links\n\n", r.err);
  EXPECT_EQ("keep me", read_file("precious"));
  EXPECT_EQ("keep me", read_file("Fwd_refs"));
  EXPECT_FALSE(file_exists("-patched.vec"));
}

// A run that finds the work file locked by another stops and leaves that file alone; once the
// other run is gone the next run works.
TEST_F(ForwardRefsTest, WorkFileLockedByAnotherRun) {
  write_file("rom.vec", cart_rom(64));
  write_file("patch.asm", " lda later\nlater nop\n");
  write_file("Fwd_refs", record(1, 1));
  const int other = ::open(scratch_path("Fwd_refs").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));

  const RunResult r = run_tool({"rom.vec", "patch.asm"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: Work file \"Fwd_refs\" is in use by another run in this directory\n\n",
            r.err);
  EXPECT_EQ(record(1, 1), read_file("Fwd_refs"));
  EXPECT_FALSE(file_exists("-patched.vec"));

  ::close(other);
  const RunResult after = run_tool({"-q", "rom.vec", "patch.asm"});
  EXPECT_EQ(0, after.status);
  EXPECT_EQ("", after.err);
  EXPECT_FALSE(file_exists("Fwd_refs"));
}

TEST_F(ForwardRefsTest, RunHoldsTheLockWhileItUsesTheFile) {
  open_forward_refs(run());
  const int other = ::open(scratch_path("Fwd_refs").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_NE(0, ::flock(other, LOCK_EX | LOCK_NB));
  ::close(other);
}

}  // namespace
