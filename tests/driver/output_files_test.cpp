// driver/output_files_test.cpp: opening the outputs between the passes, the image path, the
// image write and its failures, and what a failed or successful run leaves at each target.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <vector>

#include "current_run.hpp"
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
    this_run().command.program_name = "cartpatch";
    this_run().command.files = {"rom.vec", "patch.asm"};
    this_run().command.patch_file_count = 1;
    this_run().position.file_number = 0;
    this_run().position.line_number = 4;
    this_run().pass = 2;
    derive_names(driver_run(), "rom.vec");
  }

  // Runs open_output_files; returns what it wrote, followed by the fatal message if any.
  static std::string open_outputs() {
    testing::internal::CaptureStderr();
    std::string fatal_message;
    try {
      open_output_files(driver_run());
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
  EXPECT_EQ("-patched.vec", directives_run().naming.base);
  EXPECT_EQ("-patched.vec", this_run().files.image_path);
  EXPECT_EQ("-patched", directives_run().naming.suffix);
  EXPECT_NE(nullptr, this_run().files.image);
  EXPECT_FALSE(file_exists("-patched.vec")) << "only a finished run puts the image in place";
  finish_outputs(driver_run());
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
    directives_run().naming.base = c.base;
    directives_run().naming.suffix = c.suffix;
    EXPECT_EQ(std::string("\"rom.vec\", Line 4: Writing patched file to \"") + c.path + "\"\n",
              open_outputs())
        << c.path;
    EXPECT_EQ(c.path, this_run().files.image_path) << c.path;
    finish_outputs(driver_run());
    EXPECT_TRUE(file_exists(c.path)) << c.path;
  }
}

TEST_F(OutputFilesTest, LongImagePathIsKeptWhole) {
  const std::string dir(200, 'd');
  make_dir(dir);
  this_run().options.quiet = 1;
  directives_run().naming.base = dir + "/" + std::string(100, 'n');
  directives_run().naming.suffix = "-" + std::string(100, 's');
  const std::string path = directives_run().naming.base + directives_run().naming.suffix + ".vec";
  EXPECT_EQ("", open_outputs());
  EXPECT_EQ(path, this_run().files.image_path);
  finish_outputs(driver_run());
  EXPECT_TRUE(file_exists(path));
}

TEST_F(OutputFilesTest, QuietOpensTheImageWithoutTheInfoLine) {
  this_run().options.quiet = 1;
  EXPECT_EQ("", open_outputs());
  EXPECT_NE(nullptr, this_run().files.image);
}

TEST_F(OutputFilesTest, DebugShowsTheBaseBeforeTheSuffix) {
  this_run().options.debug = 1;
  this_run().options.quiet = 1;
  directives_run().naming.base = "out/game";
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
      {&Options::srecords,   "rom.s19.tmp",  &this_run().files.srecords, "Can't create object file",          true},
      {&Options::raw_bytes,  "rom.bin.tmp",  &this_run().files.raw_bytes, "Can't create binary file",          true},
      {&Options::listing,    "rom.lst",      &this_run().files.listing, "Can't create list file",            false},
      {&Options::symbols,    "rom.sym",      &this_run().files.symbols, "Can't create symbol file",          false},
      {&Options::xref,       "rom.crf",      &this_run().files.xref, "Can't create cross reference file", false},
      {&Options::change_map, "rom.map",      &this_run().files.map, "Can't create map file",             false},
      {&Options::ips,        "-patched.ips", &this_run().files.ips, "Can't create IPS patch file",       true},
      {&Options::bps,        "-patched.bps", &this_run().files.bps, "Can't create BPS patch file",       true},
      // clang-format on
  };
  enum class End { fatal_error, errors_found, success };
  this_run().options.quiet = 1;
  for (const Case& c : cases) {
    for (const End end : {End::fatal_error, End::errors_found, End::success}) {
      const char* how = end == End::success        ? " after success"
                        : end == End::errors_found ? " after errors"
                                                   : " after a fatal error";
      write_file(c.name, "old content");
      this_run().options.*c.flag = 1;
      directives_run().naming.base.clear();
      EXPECT_EQ("", open_outputs()) << c.name;
      EXPECT_NE(nullptr, *c.stream) << c.name;
      EXPECT_EQ("old content", read_file(c.name)) << c.name;
      if (end == End::success) finish_outputs(driver_run());
      if (end == End::errors_found) close_reports(driver_run());
      close_output_files(driver_run());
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
    directives_run().naming.base.clear();
    EXPECT_EQ(std::string("fatal: ") + c.failure + " \"" + c.name + "\" - Is a directory",
              open_outputs())
        << c.name;
    close_output_files(driver_run());
    EXPECT_EQ(std::vector<std::string>{c.name}, files_in()) << c.name;
    ASSERT_EQ(0, ::rmdir((scratch_ + "/" + c.name).c_str()));
    this_run().options.*c.flag = 0;
  }
}

// A failure while opening keeps no output at all: the earlier reports stay as they were, and
// no temporary file is left behind.
TEST_F(OutputFilesTest, FailedOpeningLeavesEveryEarlierFile) {
  this_run().options.srecords = this_run().options.raw_bytes = this_run().options.listing =
      this_run().options.symbols = this_run().options.xref = 1;
  write_file("rom.lst", "earlier listing");
  make_dir("rom.sym");
  EXPECT_EQ("fatal: Can't create symbol file \"rom.sym\" - Is a directory", open_outputs());
  close_output_files(driver_run());
  EXPECT_EQ((std::vector<std::string>{"rom.lst", "rom.sym"}), files_in());
  EXPECT_EQ("earlier listing", read_file("rom.lst"));
}

// Every output path is checked before the first file is made: a refused run makes none.
TEST_F(OutputFilesTest, RefusedImagePathMakesNoFile) {
  this_run().options.srecords = this_run().options.raw_bytes = this_run().options.listing =
      this_run().options.symbols = this_run().options.xref = 1;
  this_run().command.files = {"rom.vec", "g-patched.vec"};
  write_file("g-patched.vec", " fcb 1\n");
  directives_run().naming.base = "g";
  EXPECT_EQ("fatal: Output file \"g-patched.vec\" is the input file \"g-patched.vec\"",
            open_outputs());
  close_output_files(driver_run());
  EXPECT_EQ(std::vector<std::string>{"g-patched.vec"}, files_in());
}

TEST_F(OutputFilesTest, ImageThatCannotBeOpened) {
  directives_run().naming.base = "nodir/game";
  EXPECT_EQ(
      "\"rom.vec\", Line 4: Writing patched file to \"nodir/game-patched.vec\"\n"
      "fatal: Unable to open \"nodir/game-patched.vec\" to save the patched ROM to. - No such "
      "file or directory",
      open_outputs());
  EXPECT_EQ(nullptr, this_run().files.image);
}

TEST_F(OutputFilesTest, WriteImageWritesRomSizeBytes) {
  this_run().options.quiet = 1;
  open_outputs();
  for (int32_t a = 0; a < 0x123; ++a) output_run().image.bytes[a] = static_cast<uint8_t>(a * 7);
  output_run().image.length = 0x123;
  write_image(driver_run());
  finish_outputs(driver_run());
  EXPECT_EQ(nullptr, this_run().files.image);
  EXPECT_EQ(std::string(output_run().image.bytes, output_run().image.bytes + 0x123),
            read_file("-patched.vec"));
}

TEST_F(OutputFilesTest, WholeImageIsWritten) {
  this_run().options.quiet = 1;
  open_outputs();
  output_run().image.length = IMAGE_SIZE;
  output_run().image.bytes[IMAGE_SIZE - 1] = 0x5A;
  write_image(driver_run());
  finish_outputs(driver_run());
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
  this_run().options.quiet = 1;
  write_file("-patched.vec", "earlier image");
  open_outputs();
  output_run().image.length = 64;
  const std::string message = fatal_under_size_limit(10, [] { write_image(driver_run()); });
  EXPECT_EQ(
      "Unable to write entire output file \"-patched.vec\" only wrote 10 bytes out of 64 - File "
      "too large",
      message);
  close_output_files(driver_run());
  EXPECT_EQ(nullptr, this_run().files.image);
  EXPECT_EQ("earlier image", read_file("-patched.vec"));
  EXPECT_EQ((std::vector<std::string>{"-patched.vec"}), files_in());
}

// A report whose writes fail is a fatal error naming it and the reason (a file size limit
// stands in for a full disk), and the products of that run are not put in place.
TEST_F(OutputFilesTest, FailedReportWriteIsFatalAndKeepsTheImageOut) {
  this_run().options.quiet = 1;
  this_run().options.symbols = 1;
  write_file("rom.sym", "earlier symbols");
  open_outputs();
  std::fputs("SYMBOL     0001\n", this_run().files.symbols);
  write_image(driver_run());
  const std::string message = fatal_under_size_limit(10, [] { finish_outputs(driver_run()); });
  EXPECT_EQ("Error writing \"rom.sym\" - File too large", message);
  close_output_files(driver_run());
  EXPECT_EQ((std::vector<std::string>{"rom.sym"}), files_in());
  EXPECT_EQ("earlier symbols", read_file("rom.sym"));
}

// The image replaces what stood at its path; a symbolic link there is replaced by the new
// file and what it pointed to is left alone. The new file gets the mode a created file gets.
TEST_F(OutputFilesTest, SuccessReplacesTheTargetAndNotWhatALinkPointsTo) {
  this_run().options.quiet = 1;
  write_file("elsewhere", "keep me");
  ASSERT_EQ(0, ::symlink("elsewhere", (scratch_ + "/-patched.vec").c_str()));
  const mode_t mask = ::umask(022);
  open_outputs();
  output_run().image.length = 3;
  output_run().image.bytes[0] = 'a';
  output_run().image.bytes[1] = 'b';
  output_run().image.bytes[2] = 'c';
  write_image(driver_run());
  finish_outputs(driver_run());
  ::umask(mask);
  EXPECT_EQ("keep me", read_file("elsewhere"));
  struct stat info {};
  ASSERT_EQ(0, ::lstat((scratch_ + "/-patched.vec").c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(0644u, info.st_mode & 07777u);
  EXPECT_EQ("abc", read_file("-patched.vec"));
}

TEST_F(OutputFilesTest, CloseOutputFilesForgetsEveryStream) {
  this_run().options.srecords = this_run().options.raw_bytes = this_run().options.listing =
      this_run().options.symbols = this_run().options.xref = this_run().options.quiet = 1;
  open_outputs();
  close_output_files(driver_run());
  for (FILE* stream :
       {this_run().files.srecords, this_run().files.raw_bytes, this_run().files.listing,
        this_run().files.symbols, this_run().files.xref, this_run().files.image})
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
  this_run().options.quiet = 1;
  open_forward_refs(symbols_run());
  this_run().position.file_number = 1;
  this_run().position.line_number = 7;
  fwdmark(symbols_run());
  flush_forward_refs(symbols_run());
  for (const Case& c : cases) {
    ASSERT_EQ(0, ::symlink("Fwd_refs", (scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) this_run().options.*c.flag = 1;
    directives_run().naming.base.clear();
    EXPECT_EQ(std::string("fatal: Output file \"") + c.link + "\" is the work file \"Fwd_refs\"",
              open_outputs())
        << c.link;
    EXPECT_EQ(8u, read_file("Fwd_refs").size()) << c.link;
    close_output_files(driver_run());
    ASSERT_EQ(0, ::unlink((scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) this_run().options.*c.flag = 0;
  }
}
