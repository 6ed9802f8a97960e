// driver/signals_test.cpp: an interrupted run removes the work file it made and its temporary
// outputs, and the process still ends as the signal says.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "directives/rom_directives.hpp"
#include "driver/output_files.hpp"
#include "driver/rom_loader.hpp"
#include "driver/signals.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "test_support.hpp"

namespace {

using SignalsTest = AsmTest;

// Between the passes: the work file and the temporary image, S-record and raw-byte files exist.
TEST_F(SignalsTest, CleanUpRemovesTheWorkFileAndTemporaryOutputs) {
  for (const int debug : {0, 1}) {
    run().options.debug = debug;
    run().command.program_name = "cartpatch";
    run().command.files = {"rom.vec", "patch.asm"};
    run().command.patch_file_count = 1;
    derive_names(run(), "rom.vec");
    run().options.quiet = run().options.srecords = run().options.raw_bytes = run().options.listing =
        1;
    open_forward_refs(run());
    open_output_files(run());
    EXPECT_EQ(5u, files_in().size()) << "Fwd_refs and four temporary files";
    remove_run_files_from_signal(run());
    const std::vector<std::string> left =
        debug ? std::vector<std::string>{"Fwd_refs"} : std::vector<std::string>{};
    EXPECT_EQ(left, files_in()) << "debug " << debug;
    close_output_files(run());
    close_forward_refs(run());
    std::remove((scratch_ + "/Fwd_refs").c_str());
    run().naming.base.clear();
    run().naming.suffix.clear();
  }
}

// The binary waits for text from a FIFO as its patch file; SIGTERM then ends it with that signal,
// and the work file it created is gone.
TEST_F(SignalsTest, TerminatedRunDiesOfTheSignalAndLeavesNothing) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    write_file("rom.vec", cart_rom(64));
    ASSERT_EQ(0, ::mkfifo((scratch_ + "/patch.asm").c_str(), 0644));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(CARTPATCH_BINARY, "cartpatch", "rom.vec", "patch.asm", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A writer can open the FIFO without blocking only once the run has opened it to read,
    // which it does after making the work file; the run then waits for text.
    int writer = -1;
    for (int tries = 0; tries < 1000 && writer < 0; ++tries) {
      writer = ::open((scratch_ + "/patch.asm").c_str(), O_WRONLY | O_NONBLOCK);
      if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(writer, 0);
    EXPECT_TRUE(file_exists("Fwd_refs"));
    ::kill(child, number);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    if (writer >= 0) ::close(writer);
    EXPECT_TRUE(WIFSIGNALED(status)) << number;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(number, WTERMSIG(status));
    }
    EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.vec"}), files_in()) << number;
    ::unlink((scratch_ + "/patch.asm").c_str());
  }
}

// SIGTERM during pass 2: the outputs are open as temporary files by then, and the signal
// removes every one of them, so the reports of an earlier run stay as they were, beside the
// image they describe. Pass 2 is held still by its own messages: every line has text after its
// operand, a warning reported in pass 2 only (warnings, unlike errors, do not stop a run at a
// limit), and standard error is a pipe that is read only after the signal, so the run blocks
// once the pipe is full, with every output open.
TEST_F(SignalsTest, TerminatedPassTwoLeavesTheEarlierReports) {
  const std::vector<std::pair<std::string, std::string>> earlier = {
      {"-patched.vec", "earlier image"}, {"rom.crf", "earlier cross-reference"},
      {"rom.lst", "earlier listing"},    {"rom.map", "earlier map"},
      {"rom.sym", "earlier symbols"},
  };
  for (const auto& [name, content] : earlier) write_file(name, content);
  write_file("rom.vec", cart_rom(64));
  std::string source = " org $100\n";
  for (int line = 0; line < 20000; ++line) source += " nop this text is not a comment\n";
  write_file("patch.asm", source);
  int messages[2];
  ASSERT_EQ(0, ::pipe(messages));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(messages[1], 2);
    ::close(messages[0]);
    ::execl(CARTPATCH_BINARY, "cartpatch", "-q", "-l", "-s", "-x", "-m", "rom.vec", "patch.asm",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(messages[1]);
  // Five temporary files: the four reports and the image.
  const auto temporaries = [&] {
    int count = 0;
    for (const std::string& name : files_in()) count += name.rfind(".cartpatch-", 0) == 0;
    return count;
  };
  for (int tries = 0; tries < 3000 && temporaries() < 5; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(5, temporaries());
  ::kill(child, SIGTERM);
  char drain[4096];
  while (::read(messages[0], drain, sizeof drain) > 0) {
  }
  ::close(messages[0]);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ((std::vector<std::string>{"-patched.vec", "patch.asm", "rom.crf", "rom.lst", "rom.map",
                                      "rom.sym", "rom.vec"}),
            files_in());
  for (const auto& [name, content] : earlier) EXPECT_EQ(content, read_file(name)) << name;
}

}  // namespace
