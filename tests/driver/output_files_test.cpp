// driver/output_files_test.cpp: opening the outputs between the passes, the image path, the
// image write and its failures, and what a failed or successful run leaves at each target.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "driver/output_files.hpp"
#include "driver/rom_loader.hpp"
#include "options.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "test_support.hpp"

namespace {

class OutputFilesTest : public AsmTest {
 protected:
  // State as it stands between the passes of a run on rom.vec and patch.asm.
  void SetUp() override {
    AsmTest::SetUp();
    run().command.program_name = "cartpatch";
    run().command.files = {"rom.vec", "patch.asm"};
    run().command.patch_file_count = 1;
    run().position.file_number = 0;
    run().position.line_number = 4;
    run().pass = 2;
    derive_names(run(), "rom.vec");
  }

  // Runs open_output_files; returns what it wrote, followed by the fatal message if any.
  std::string open_outputs() {
    testing::internal::CaptureStderr();
    std::string fatal_message;
    try {
      open_output_files(run());
    } catch (const FatalError& failure) {
      fatal_message = std::string("fatal: ") + failure.what();
    }
    return testing::internal::GetCapturedStderr() + fatal_message;
  }

  void make_dir(const std::string& name) {
    ASSERT_EQ(0, ::mkdir((scratch_ + "/" + name).c_str(), 0755)) << name;
  }
};

TEST_F(OutputFilesTest, WithoutNamingDirectivesTheImageIsPatchedVec) {
  EXPECT_EQ("\"rom.vec\", Line 4: Writing patched file to \"-patched.vec\"\n", open_outputs());
  EXPECT_EQ("-patched.vec", run().naming.base);
  EXPECT_EQ("-patched.vec", run().files.image_path);
  EXPECT_EQ("-patched", run().naming.suffix);
  EXPECT_NE(nullptr, run().files.image);
  EXPECT_FALSE(file_exists("-patched.vec")) << "only a finished run puts the image in place";
  finish_outputs(run());
  EXPECT_TRUE(file_exists("-patched.vec"));
  EXPECT_EQ(std::vector<std::string>{"-patched.vec"}, files_in());
}

TEST_F(OutputFilesTest, ImagePathIsBaseSuffixAndVec) {
  struct Case {
    const char* base;
    const char* suffix;
    const char* path;
  };
  const Case cases[] = {
      // clang-format off
      // base         suffix      path
      {"out/game",    "-a-b",     "out/game-a-b.vec"},
      {"game",        "",         "game-patched.vec"},
      {"",            "-",        "-.vec"},
      {"out/",        "-x",       "out/-x.vec"},
      // clang-format on
  };
  make_dir("out");
  for (const Case& c : cases) {
    run().naming.base = c.base;
    run().naming.suffix = c.suffix;
    EXPECT_EQ(std::string("\"rom.vec\", Line 4: Writing patched file to \"") + c.path + "\"\n",
              open_outputs())
        << c.path;
    EXPECT_EQ(c.path, run().files.image_path) << c.path;
    finish_outputs(run());
    EXPECT_TRUE(file_exists(c.path)) << c.path;
  }
}

TEST_F(OutputFilesTest, LongImagePathIsKeptWhole) {
  const std::string dir(200, 'd');
  make_dir(dir);
  run().options.quiet = 1;
  run().naming.base = dir + "/" + std::string(100, 'n');
  run().naming.suffix = "-" + std::string(100, 's');
  const std::string path = run().naming.base + run().naming.suffix + ".vec";
  EXPECT_EQ("", open_outputs());
  EXPECT_EQ(path, run().files.image_path);
  finish_outputs(run());
  EXPECT_TRUE(file_exists(path));
}

TEST_F(OutputFilesTest, QuietOpensTheImageWithoutTheInfoLine) {
  run().options.quiet = 1;
  EXPECT_EQ("", open_outputs());
  EXPECT_NE(nullptr, run().files.image);
}

TEST_F(OutputFilesTest, DebugShowsTheBaseBeforeTheSuffix) {
  run().options.debug = 1;
  run().options.quiet = 1;
  run().naming.base = "out/game";
  make_dir("out");
  EXPECT_EQ("\"rom.vec\", Line 4: Output file name before adding patch name: out/game\n",
            open_outputs());
}

// Each flag opens its own file under the name derived from the ROM path, and only that one.
// Every output is written to a temporary file while the run goes on, so an earlier file at its
// target stays as it was until the run ends: a report is put in place when the run keeps its
// reports (close_reports, after errors too), a product only when the run succeeds. A name
// that cannot be created ends the run with that output's message.
TEST_F(OutputFilesTest, EachFlagOpensItsFile) {
  struct Case {
    bool Options::*flag;
    const char* name;
    FILE** stream;
    const char* failure;
    bool product;  // replaced on success only
  };
  const Case cases[] = {
      // clang-format off
      {&Options::srecords,   "rom.s19.tmp",  &run().files.srecords, "Can't create object file",          true},
      {&Options::raw_bytes,  "rom.bin.tmp",  &run().files.raw_bytes, "Can't create binary file",          true},
      {&Options::listing,    "rom.lst",      &run().files.listing, "Can't create list file",            false},
      {&Options::symbols,    "rom.sym",      &run().files.symbols, "Can't create symbol file",          false},
      {&Options::xref,       "rom.crf",      &run().files.xref, "Can't create cross reference file", false},
      {&Options::change_map, "rom.map",      &run().files.map, "Can't create map file",             false},
      {&Options::ips,        "-patched.ips", &run().files.ips, "Can't create IPS patch file",       true},
      {&Options::bps,        "-patched.bps", &run().files.bps, "Can't create BPS patch file",       true},
      // clang-format on
  };
  enum class End { fatal_error, errors_found, success };
  run().options.quiet = 1;
  for (const Case& c : cases) {
    for (const End end : {End::fatal_error, End::errors_found, End::success}) {
      const char* how = end == End::success        ? " after success"
                        : end == End::errors_found ? " after errors"
                                                   : " after a fatal error";
      write_file(c.name, "old content");
      run().options.*c.flag = 1;
      run().naming.base.clear();
      EXPECT_EQ("", open_outputs()) << c.name;
      EXPECT_NE(nullptr, *c.stream) << c.name;
      EXPECT_EQ("old content", read_file(c.name)) << c.name;
      if (end == End::success) finish_outputs(run());
      if (end == End::errors_found) close_reports(run());
      close_output_files(run());
      const bool replaced = end == End::success || (end == End::errors_found && !c.product);
      EXPECT_EQ(replaced ? "" : "old content", read_file(c.name)) << c.name << how;
      std::vector<std::string> left = {c.name, "rom.vec"};
      if (end == End::success) left.insert(left.begin(), "-patched.vec");
      std::sort(left.begin(), left.end());
      write_file("rom.vec", "");
      EXPECT_EQ(left, files_in()) << c.name << how;
      std::remove((scratch_ + "/-patched.vec").c_str());
      ASSERT_EQ(0, std::remove((scratch_ + "/" + c.name).c_str()));
      std::remove((scratch_ + "/rom.vec").c_str());
    }

    make_dir(c.name);
    run().naming.base.clear();
    EXPECT_EQ(std::string("fatal: ") + c.failure + " \"" + c.name + "\" - Is a directory",
              open_outputs())
        << c.name;
    close_output_files(run());
    EXPECT_EQ(std::vector<std::string>{c.name}, files_in()) << c.name;
    ASSERT_EQ(0, ::rmdir((scratch_ + "/" + c.name).c_str()));
    run().options.*c.flag = 0;
  }
}

// A failure while opening keeps no output at all: the earlier reports stay as they were, and
// no temporary file is left behind.
TEST_F(OutputFilesTest, FailedOpeningLeavesEveryEarlierFile) {
  run().options.srecords = run().options.raw_bytes = run().options.listing = run().options.symbols =
      run().options.xref = 1;
  write_file("rom.lst", "earlier listing");
  make_dir("rom.sym");
  EXPECT_EQ("fatal: Can't create symbol file \"rom.sym\" - Is a directory", open_outputs());
  close_output_files(run());
  EXPECT_EQ((std::vector<std::string>{"rom.lst", "rom.sym"}), files_in());
  EXPECT_EQ("earlier listing", read_file("rom.lst"));
}

// Every output path is checked before the first file is made: a refused run makes none.
TEST_F(OutputFilesTest, RefusedImagePathMakesNoFile) {
  run().options.srecords = run().options.raw_bytes = run().options.listing = run().options.symbols =
      run().options.xref = 1;
  run().command.files = {"rom.vec", "g-patched.vec"};
  write_file("g-patched.vec", " fcb 1\n");
  run().naming.base = "g";
  EXPECT_EQ("fatal: Output file \"g-patched.vec\" is the input file \"g-patched.vec\"",
            open_outputs());
  close_output_files(run());
  EXPECT_EQ(std::vector<std::string>{"g-patched.vec"}, files_in());
}

TEST_F(OutputFilesTest, ImageThatCannotBeOpened) {
  run().naming.base = "nodir/game";
  EXPECT_EQ(
      "\"rom.vec\", Line 4: Writing patched file to \"nodir/game-patched.vec\"\n"
      "fatal: Unable to open \"nodir/game-patched.vec\" to save the patched ROM to. - No such "
      "file or directory",
      open_outputs());
  EXPECT_EQ(nullptr, run().files.image);
}

TEST_F(OutputFilesTest, WriteImageWritesRomSizeBytes) {
  run().options.quiet = 1;
  open_outputs();
  for (int32_t a = 0; a < 0x123; ++a) run().image.bytes[a] = static_cast<uint8_t>(a * 7);
  run().image.length = 0x123;
  write_image(run());
  finish_outputs(run());
  EXPECT_EQ(nullptr, run().files.image);
  EXPECT_EQ(std::string(run().image.bytes, run().image.bytes + 0x123), read_file("-patched.vec"));
}

TEST_F(OutputFilesTest, WholeImageIsWritten) {
  run().options.quiet = 1;
  open_outputs();
  run().image.length = IMAGE_SIZE;
  run().image.bytes[IMAGE_SIZE - 1] = 0x5A;
  write_image(run());
  finish_outputs(run());
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(static_cast<std::size_t>(IMAGE_SIZE), image.size());
  EXPECT_EQ('\x5A', image.back());
}

// Runs step under a file size limit of limit bytes, which stands in for a full disk: a write
// past it fails (SIGXFSZ ignored). Returns the message of the fatal error step ended with.
template <typename Step>
std::string fatal_under_size_limit(rlim_t limit, Step step) {
  rlimit saved{};
  if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return "getrlimit failed";
  rlimit small = saved;
  small.rlim_cur = limit;
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "setrlimit failed";
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  std::string message;
  try {
    step();
  } catch (const FatalError& failure) {
    message = failure.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  return message;
}

// A file size limit stands in for a full disk: the image's short write is fatal with the count
// written, and the failed run leaves the earlier image at the target as it was.
TEST_F(OutputFilesTest, ShortWriteIsFatalAndTheEarlierImageStays) {
  run().options.quiet = 1;
  write_file("-patched.vec", "earlier image");
  open_outputs();
  run().image.length = 64;
  const std::string message = fatal_under_size_limit(10, [this] { write_image(run()); });
  EXPECT_EQ(
      "Unable to write entire output file \"-patched.vec\" only wrote 10 bytes out of 64 - File "
      "too large",
      message);
  close_output_files(run());
  EXPECT_EQ(nullptr, run().files.image);
  EXPECT_EQ("earlier image", read_file("-patched.vec"));
  EXPECT_EQ((std::vector<std::string>{"-patched.vec"}), files_in());
}

// A report whose writes fail is a fatal error naming it and the reason (a file size limit
// stands in for a full disk), and the products of that run are not put in place.
TEST_F(OutputFilesTest, FailedReportWriteIsFatalAndKeepsTheImageOut) {
  run().options.quiet = 1;
  run().options.symbols = 1;
  write_file("rom.sym", "earlier symbols");
  open_outputs();
  std::fputs("SYMBOL     0001\n", run().files.symbols);
  write_image(run());
  const std::string message = fatal_under_size_limit(10, [this] { finish_outputs(run()); });
  EXPECT_EQ("Error writing \"rom.sym\" - File too large", message);
  close_output_files(run());
  EXPECT_EQ((std::vector<std::string>{"rom.sym"}), files_in());
  EXPECT_EQ("earlier symbols", read_file("rom.sym"));
}

// The image replaces what stood at its path; a symbolic link there is replaced by the new
// file and what it pointed to is left alone. The new file gets the mode a created file gets.
TEST_F(OutputFilesTest, SuccessReplacesTheTargetAndNotWhatALinkPointsTo) {
  run().options.quiet = 1;
  write_file("elsewhere", "keep me");
  ASSERT_EQ(0, ::symlink("elsewhere", (scratch_ + "/-patched.vec").c_str()));
  const mode_t mask = ::umask(022);
  open_outputs();
  run().image.length = 3;
  run().image.bytes[0] = 'a';
  run().image.bytes[1] = 'b';
  run().image.bytes[2] = 'c';
  write_image(run());
  finish_outputs(run());
  ::umask(mask);
  EXPECT_EQ("keep me", read_file("elsewhere"));
  struct stat info {};
  ASSERT_EQ(0, ::lstat((scratch_ + "/-patched.vec").c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(0644u, info.st_mode & 07777u);
  EXPECT_EQ("abc", read_file("-patched.vec"));
}

TEST_F(OutputFilesTest, CloseOutputFilesForgetsEveryStream) {
  run().options.srecords = run().options.raw_bytes = run().options.listing = run().options.symbols =
      run().options.xref = run().options.quiet = 1;
  open_outputs();
  close_output_files(run());
  for (FILE* stream : {run().files.srecords, run().files.raw_bytes, run().files.listing,
                       run().files.symbols, run().files.xref, run().files.image})
    EXPECT_EQ(nullptr, stream);
  EXPECT_EQ(std::vector<std::string>{}, files_in());
}

}  // namespace

// Opening an output empties it, so no output may be one of the inputs, however it is spelled:
// the run stops before the output is opened and the input keeps its content.
TEST_F(OutputFilesTest, OutputThatIsAnInputIsRefused) {
  struct Case {
    const char* rom;     // ROM path
    const char* patch;   // patch file path
    const char* name;    // text of a name directive, or nullptr
    const char* option;  // extra option, or nullptr
    const char* message;
  };
  const Case cases[] = {
      {"./-patched.vec", "patch.asm", nullptr, nullptr,
       "Output file \"-patched.vec\" is the input file \"./-patched.vec\""},
      {"rom.vec", "-patched.vec", nullptr, nullptr,
       "Output file \"-patched.vec\" is the input file \"-patched.vec\""},
      {"rom.vec", "src/p-patched.vec", "./src/p", nullptr,
       "Output file \"./src/p-patched.vec\" is the input file \"src/p-patched.vec\""},
      {"rom.vec", "rom.lst", nullptr, "-l",
       "Output file \"rom.lst\" is the input file \"rom.lst\""},
  };
  make_dir("src");
  for (const Case& c : cases) {
    const std::string source =
        std::string(" fcb 1\n") + (c.name ? std::string(" name \"") + c.name + "\"\n" : "");
    write_file(c.rom, cart_rom(64));
    write_file(c.patch, source);
    std::vector<std::string> args;
    if (c.option) args.push_back(c.option);
    args.push_back(c.rom);
    args.push_back(c.patch);
    const RunResult r = run_tool(args);
    EXPECT_EQ(1, r.status) << c.message;
    EXPECT_NE(std::string::npos, r.err.find(std::string("cartpatch: ") + c.message + "\n\n"))
        << c.message << "\n"
        << r.err;
    EXPECT_EQ(cart_rom(64), read_file(c.rom)) << c.message;
    EXPECT_EQ(source, read_file(c.patch)) << c.message;
    std::remove((scratch_ + "/" + c.rom).c_str());
    std::remove((scratch_ + "/" + c.patch).c_str());
  }
}

// An output that leads to the work file would empty it in the middle of the run, and the exit
// handler would then remove the image written into it.
TEST_F(OutputFilesTest, OutputThatIsTheWorkFileIsRefused) {
  struct Case {
    const char* link;     // the output path, made a symbolic link to the work file
    bool Options::*flag;  // the flag that opens it, or nullptr for the image
  };
  const Case cases[] = {
      {"-patched.vec", nullptr},
      {"rom.lst", &Options::listing},
  };
  run().options.quiet = 1;
  open_forward_refs(run());
  run().position.file_number = 1;
  run().position.line_number = 7;
  fwdmark(run());
  flush_forward_refs(run());
  for (const Case& c : cases) {
    ASSERT_EQ(0, ::symlink("Fwd_refs", (scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) run().options.*c.flag = 1;
    run().naming.base.clear();
    EXPECT_EQ(std::string("fatal: Output file \"") + c.link + "\" is the work file \"Fwd_refs\"",
              open_outputs())
        << c.link;
    EXPECT_EQ(8u, read_file("Fwd_refs").size()) << c.link;
    close_output_files(run());
    ASSERT_EQ(0, ::unlink((scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) run().options.*c.flag = 0;
  }
}
