// driver/output_files_test.cpp: opening the outputs between the passes, the image path, the
// image write and its failures, and removing the image of a failed run.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/diagnostics.hpp"
#include "driver/output_files.hpp"
#include "driver/rom_loader.hpp"
#include "state.hpp"
#include "symbols/forward_refs.hpp"
#include "test_support.hpp"

namespace {

class OutputFilesTest : public AsmTest {
 protected:
  // State as it stands between the passes of a run on rom.vec and patch.asm.
  void SetUp() override {
    AsmTest::SetUp();
    ProgName = "cartpatch";
    Argv = {"rom.vec", "patch.asm"};
    N_files = 1;
    Cfn = 0;
    Line_num = 4;
    Pass = 2;
    derive_names("rom.vec");
  }

  // Runs open_output_files; returns what it wrote, followed by the fatal message if any.
  static std::string open_outputs() {
    testing::internal::CaptureStderr();
    std::string fatal_message;
    try {
      open_output_files();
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
  EXPECT_EQ("-patched.vec", Patch_name);
  EXPECT_EQ("-patched.vec", Image_path);
  EXPECT_EQ("-patched", Patched_output_name);
  EXPECT_NE(nullptr, Patchedfil);
  EXPECT_TRUE(file_exists("-patched.vec"));
  for (const char* name : {"rom.s19.tmp", "rom.bin.tmp", "rom.lst", "rom.sym", "rom.crf"})
    EXPECT_FALSE(file_exists(name)) << name;
}

TEST_F(OutputFilesTest, ImagePathIsBaseSuffixAndVec) {
  struct Case {
    const char* base;
    const char* suffix;
    const char* path;
  };
  const Case cases[] = {
      // base         suffix      path
      {"out/game",    "-a-b",     "out/game-a-b.vec"},
      {"game",        "",         "game-patched.vec"},
      {"",            "-",        "-.vec"},
      {"out/",        "-x",       "out/-x.vec"},
  };
  make_dir("out");
  for (const Case& c : cases) {
    Patch_name = c.base;
    Patched_output_name = c.suffix;
    EXPECT_EQ(std::string("\"rom.vec\", Line 4: Writing patched file to \"") + c.path + "\"\n",
              open_outputs())
        << c.path;
    EXPECT_EQ(c.path, Image_path) << c.path;
    EXPECT_TRUE(file_exists(c.path)) << c.path;
    close_output_files();
  }
}

TEST_F(OutputFilesTest, LongImagePathIsKeptWhole) {
  const std::string dir(200, 'd');
  make_dir(dir);
  Qflag = 1;
  Patch_name = dir + "/" + std::string(100, 'n');
  Patched_output_name = "-" + std::string(100, 's');
  const std::string path = Patch_name + Patched_output_name + ".vec";
  EXPECT_EQ("", open_outputs());
  EXPECT_EQ(path, Image_path);
  EXPECT_TRUE(file_exists(path));
}

TEST_F(OutputFilesTest, QuietOpensTheImageWithoutTheInfoLine) {
  Qflag = 1;
  EXPECT_EQ("", open_outputs());
  EXPECT_TRUE(file_exists("-patched.vec"));
}

TEST_F(OutputFilesTest, DebugShowsTheBaseBeforeTheSuffix) {
  DEBUG = 1;
  Qflag = 1;
  Patch_name = "out/game";
  make_dir("out");
  EXPECT_EQ("\"rom.vec\", Line 4: Output file name before adding patch name: out/game\n",
            open_outputs());
}

// Each flag opens its own file under the name derived from the ROM path, and only that one;
// a name that cannot be created ends the run with that output's message.
TEST_F(OutputFilesTest, EachFlagOpensItsFile) {
  struct Case {
    int* flag;
    const char* name;
    FILE** stream;
    const char* failure;
  };
  const Case cases[] = {
      {&Oflag, "rom.s19.tmp", &Objfil, "Can't create object file"},
      {&Bflag, "rom.bin.tmp", &Binfil, "Can't create binary file"},
      {&Lflag, "rom.lst",     &Lstfil, "Can't create list file"},
      {&Sflag, "rom.sym",     &Symfil, "Can't create symbol file"},
      {&Rflag, "rom.crf",     &Crffil, "Can't create cross reference file"},
  };
  Qflag = 1;
  for (const Case& c : cases) {
    write_file(c.name, "old content");
    *c.flag = 1;
    Patch_name.clear();
    EXPECT_EQ("", open_outputs()) << c.name;
    EXPECT_NE(nullptr, *c.stream) << c.name;
    EXPECT_EQ("", read_file(c.name)) << c.name << " is emptied";
    close_output_files();
    for (const Case& other : cases) {
      if (other.name == c.name) continue;
      EXPECT_FALSE(file_exists(other.name)) << c.name << " " << other.name;
    }
    ASSERT_EQ(0, std::remove((scratch_ + "/" + c.name).c_str()));
    ASSERT_EQ(0, std::remove((scratch_ + "/-patched.vec").c_str()));

    make_dir(c.name);
    Patch_name.clear();
    EXPECT_EQ(std::string("fatal: ") + c.failure, open_outputs()) << c.name;
    EXPECT_FALSE(file_exists("-patched.vec")) << c.name;
    close_output_files();
    ASSERT_EQ(0, ::rmdir((scratch_ + "/" + c.name).c_str()));
    *c.flag = 0;
  }
}

TEST_F(OutputFilesTest, FilesOpenedBeforeTheFailingOneStay) {
  Oflag = Bflag = Lflag = Sflag = Rflag = 1;
  make_dir("rom.lst");
  EXPECT_EQ("fatal: Can't create list file", open_outputs());
  EXPECT_TRUE(file_exists("rom.s19.tmp"));
  EXPECT_TRUE(file_exists("rom.bin.tmp"));
  EXPECT_FALSE(file_exists("rom.sym"));
  EXPECT_FALSE(file_exists("rom.crf"));
}

TEST_F(OutputFilesTest, ImageThatCannotBeOpened) {
  Patch_name = "nodir/game";
  EXPECT_EQ("\"rom.vec\", Line 4: Writing patched file to \"nodir/game-patched.vec\"\n"
            "fatal: Unable to open \"nodir/game-patched.vec\" to save the patched ROM to.",
            open_outputs());
  EXPECT_EQ(nullptr, Patchedfil);
}

TEST_F(OutputFilesTest, WriteImageWritesRomSizeBytes) {
  Qflag = 1;
  open_outputs();
  for (int32_t a = 0; a < 0x123; ++a) mem[a] = static_cast<uint8_t>(a * 7);
  ROM_Size = 0x123;
  write_image();
  EXPECT_EQ(nullptr, Patchedfil);
  EXPECT_EQ(std::string(mem, mem + 0x123), read_file("-patched.vec"));
}

TEST_F(OutputFilesTest, WholeImageIsWritten) {
  Qflag = 1;
  open_outputs();
  ROM_Size = IMAGE_SIZE;
  mem[IMAGE_SIZE - 1] = 0x5A;
  write_image();
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(static_cast<std::size_t>(IMAGE_SIZE), image.size());
  EXPECT_EQ('\x5A', image.back());
}

// A device that is always full takes no byte: the message gives the count written and the size.
TEST_F(OutputFilesTest, ShortWriteIsFatalAndTheImageIsDiscarded) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Qflag = 1;
  Patch_name = "full";
  ASSERT_EQ(0, ::symlink("/dev/full", (scratch_ + "/full-patched.vec").c_str()));
  open_outputs();
  ROM_Size = 64;
  std::string message;
  try {
    write_image();
  } catch (const FatalError& failure) {
    message = failure.what();
  }
  EXPECT_EQ("Unable to write entire output file \"full-patched.vec\" only wrote 0 bytes out of 64",
            message);
  discard_image();
  EXPECT_EQ(nullptr, Patchedfil);
  EXPECT_FALSE(file_exists("full-patched.vec"));
}

// In pass 2 the naming directives put their bare text back into Patch_name; the file removed
// is the one opened.
TEST_F(OutputFilesTest, DiscardRemovesTheImageAsOpened) {
  Qflag = 1;
  Patch_name = "game";
  open_outputs();
  write_file("game", "unrelated");
  Patch_name = "game";
  discard_image();
  EXPECT_FALSE(file_exists("game-patched.vec"));
  EXPECT_EQ("unrelated", read_file("game"));
  discard_image();  // nothing open: nothing happens
  EXPECT_EQ("unrelated", read_file("game"));
}

TEST_F(OutputFilesTest, CloseOutputFilesForgetsEveryStream) {
  Oflag = Bflag = Lflag = Sflag = Rflag = Qflag = 1;
  open_outputs();
  close_output_files();
  for (FILE* stream : {Objfil, Binfil, Lstfil, Symfil, Crffil, Patchedfil}) EXPECT_EQ(nullptr, stream);
  EXPECT_TRUE(file_exists("-patched.vec"));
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
        << c.message << "\n" << r.err;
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
    const char* link;  // the output path, made a symbolic link to the work file
    int* flag;         // the flag that opens it, or nullptr for the image
  };
  const Case cases[] = {
      {"-patched.vec", nullptr},
      {"rom.lst",      &Lflag},
  };
  Qflag = 1;
  fwdinit();
  Cfn = 1;
  Line_num = 7;
  fwdmark();
  fwdflush();
  for (const Case& c : cases) {
    ASSERT_EQ(0, ::symlink("Fwd_refs", (scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) *c.flag = 1;
    Patch_name.clear();
    EXPECT_EQ(std::string("fatal: Output file \"") + c.link + "\" is the work file \"Fwd_refs\"",
              open_outputs())
        << c.link;
    EXPECT_EQ(8u, read_file("Fwd_refs").size()) << c.link;
    close_output_files();
    ASSERT_EQ(0, ::unlink((scratch_ + "/" + c.link).c_str())) << c.link;
    if (c.flag != nullptr) *c.flag = 0;
  }
}
