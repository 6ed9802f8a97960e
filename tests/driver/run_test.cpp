// driver/run_test.cpp: whole runs in-process: the image written or withheld, the exit status,
// the messages for unreadable patch files, the resets between the passes and the debug trace.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crc32.hpp"
#include "diagnostics.hpp"
#include "driver/run.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"
#include "test_support.hpp"

namespace {

const std::string NOT_FOUND = "No such file or directory";

class RunTest : public AsmTest {
 protected:
  // The image of a run that stored nothing: the ROM of run_patch.
  static std::string rom(std::size_t size = 64) { return cart_rom(size); }

  // Source lines with count unknown mnemonics, one per line.
  static std::string bad_lines(int count) {
    std::string source;
    for (int i = 0; i < count; ++i) source += " bogus\n";
    return source;
  }

  static std::string success(int line) {
    return string_printf(
        "\"rom.vec\", Line %d: Writing patched file to \"-patched.vec\"\n"
        "Line %d: Patch created successfully!\n",
        line, line);
  }
};

TEST_F(RunTest, SuccessWritesTheImageAndSaysSo) {
  const RunResult r = run_patch(" org $10\n fcb $aa,$bb\n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(success(2), r.err);
  std::string expected = rom();
  expected[0x10] = '\xAA';
  expected[0x11] = '\xBB';
  EXPECT_EQ(expected, read_file("-patched.vec"));
  EXPECT_FALSE(file_exists("Fwd_refs"));
  EXPECT_EQ(rom(), read_file("rom.vec"));
}

TEST_F(RunTest, PatchThatStoresNothingGivesTheRom) {
  const RunResult r = run_patch("* nothing to store\n\nlabel\n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(rom(), read_file("-patched.vec"));
}

// An 8 KB ROM and a byte stored 4 KB beyond its end: the image ends just after that byte and
// the gap that nothing stored holds the erased value.
TEST_F(RunTest, ImageGrowsBeyondTheRomWithErasedFill) {
  constexpr std::size_t ROM_BYTES = 0x2000;
  const RunResult r = run_patch(" org $2fff\n fcb $42\n", {"-q"}, ROM_BYTES);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(0x3000u, image.size());
  EXPECT_EQ(rom(ROM_BYTES), image.substr(0, ROM_BYTES));
  EXPECT_EQ(std::string(0xFFF, '\xFF'), image.substr(ROM_BYTES, 0xFFF));
  EXPECT_EQ('\x42', image.back());
}

TEST_F(RunTest, QuietRunPrintsNothing) {
  const RunResult r = run_patch(" fcb 1\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_TRUE(file_exists("-patched.vec"));
}

TEST_F(RunTest, PassOneErrorsEndTheRunWithTheirCount) {
  const RunResult r =
      run_patch(" fcb 1\n bogus\n LDAA #1\n nop\nlabel: fcb_ 2\n", {"-l", "-S", "-s", "-x", "-b"});
  EXPECT_EQ(3, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 2: Error: Unrecognized Mnemonic \"bogus\"\n"
      "\"patch.asm\", Line 3: Error: Unrecognized Mnemonic \"ldaa\" (did you mean \"daa\"?)\n"
      "\"patch.asm\", Line 5: Error: Unrecognized Mnemonic \"fcb_\" (did you mean \"fcb\"?)\n",
      r.err);
  EXPECT_EQ(3, error_count(run()));
  for (const char* name :
       {"-patched.vec", "rom.lst", "rom.s19.tmp", "rom.sym", "rom.crf", "rom.bin.tmp", "Fwd_refs"})
    EXPECT_FALSE(file_exists(name)) << name;
}

// The run stops at its 100th error, with a line that says so (neither counted nor prefixed),
// and ends as a failed pass ends: the status is 100, so no count reads as success.
TEST_F(RunTest, RunStopsAtTheHundredthError) {
  struct Case {
    int errors;
    int status;
  };
  const Case cases[] = {{1, 1}, {99, 99}, {100, 100}, {101, 100}, {512, 100}};
  const std::string stop = "Too many errors: stopping after 100\n";
  for (const Case& c : cases) {
    const RunResult r = run_patch(bad_lines(c.errors), {"-q"});
    EXPECT_EQ(c.status, r.status) << c.errors << " errors";
    EXPECT_EQ(c.status, error_count(run())) << c.errors << " errors";
    std::string expected;
    for (int line = 1; line <= c.status; ++line)
      expected +=
          string_printf("\"patch.asm\", Line %d: Error: Unrecognized Mnemonic \"bogus\"\n", line);
    if (c.errors >= 100) expected += stop;
    EXPECT_EQ(expected, r.err) << c.errors << " errors";
  }
}

// A faulty macro called thousands of times: its first messages, then the stop.
TEST_F(RunTest, ErrorLimitStopsAMacroCalledEverywhere) {
  std::string source = "setv macro\n bogus \\1\n endm\n";
  for (int i = 0; i < 5000; ++i) source += " setv 1\n";
  const RunResult r = run_patch(source, {"-q"});
  EXPECT_EQ(100, r.status);
  EXPECT_EQ(100u + 1u, static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')));
  EXPECT_EQ(0u, r.err.find("\"patch.asm\", Line 4 (macro setv, \"patch.asm\", Line 2): Error: "
                           "Unrecognized Mnemonic \"bogus\"\n"))
      << r.err.substr(0, 200);
  EXPECT_EQ(r.err.size() - 36, r.err.rfind("Too many errors: stopping after 100\n"));
}

// Errors only pass 2 finds stop it as well: the listing is kept as after any failed pass, and
// no image is written.
TEST_F(RunTest, ErrorLimitStopsPassTwo) {
  std::string source = " org $20\n";
  for (int i = 0; i < 150; ++i) source += " bra $1000\n";
  const RunResult r = run_patch(source, {"-q", "-l"});
  EXPECT_EQ(100, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 2: Error: Branch out of Range (the target is 4062 bytes ahead; bra "
      "reaches 127: use lbra)\n",
      r.err.substr(0, r.err.find('\n') + 1));
  EXPECT_EQ(r.err.size() - 36, r.err.rfind("Too many errors: stopping after 100\n"));
  EXPECT_FALSE(file_exists("-patched.vec"));
  EXPECT_TRUE(file_exists("rom.lst"));
}

// The stop inside an included file, through a macro: the line after it names neither, and the
// change map's warnings, which would come after it, are not added.
TEST_F(RunTest, ErrorLimitInsideAnIncludeAndAMacro) {
  std::string inc = "far macro\n bra $1000\n endm\n";
  for (int i = 0; i < 150; ++i) inc += " far\n";
  write_file("many.inc", inc);
  const RunResult r =
      run_patch(" org $20\n include \"many.inc\"\n org $8000\n fcb 1\n", {"-q", "-m"});
  EXPECT_EQ(100, r.status);
  EXPECT_EQ(0u, r.err.find("\"many.inc\", Line 4 (macro far, \"many.inc\", Line 2): Error: Branch "
                           "out of Range (the target is 4062 bytes ahead; bra reaches 127: use "
                           "lbra)\n"))
      << r.err.substr(0, 200);
  EXPECT_EQ(r.err.size() - 36, r.err.rfind("Too many errors: stopping after 100\n"));
  EXPECT_TRUE(file_exists("rom.map"));
  EXPECT_FALSE(file_exists("-patched.vec"));
}

// Errors only pass 2 can find: the reports are finished, no image, S-record or raw-byte file
// is produced (an earlier one stays as it was) and the status is the count.
TEST_F(RunTest, PassTwoErrorsWithholdTheImage) {
  write_file("rom.bin.tmp", "earlier bytes");
  const RunResult r = run_patch(" fcb 1\n lda nowhere\n ldb nothere\n", {"-S", "-s", "-b"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "\"rom.vec\", Line 3: Writing patched file to \"-patched.vec\"\n"
      "\"patch.asm\", Line 2: Error: symbol Undefined on pass 2 - nowhere\n"
      "\"patch.asm\", Line 3: Error: symbol Undefined on pass 2 - nothere\n"
      "Warning: the patch at $0000-$0006 ends inside the original instruction at $0006 (ror $07, "
      "$0006-$0007): $0007 keeps its old byte\n",
      r.err);
  EXPECT_FALSE(file_exists("-patched.vec"));
  EXPECT_FALSE(file_exists("Fwd_refs"));
  EXPECT_FALSE(file_exists("rom.s19.tmp"));
  EXPECT_EQ("earlier bytes", read_file("rom.bin.tmp"));
  EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.bin.tmp", "rom.sym", "rom.vec"}),
            files_in());
}

// In pass 2 the name directive puts its bare text back into the output base; a file of that
// name is not the image and survives.
TEST_F(RunTest, PassTwoErrorsRemoveOnlyTheImageOpened) {
  write_file("game", "not mine");
  const RunResult r = run_patch(" name \"game\"\n lda nowhere\n", {"-q"});
  EXPECT_EQ(1, r.status);
  EXPECT_FALSE(file_exists("game-patched.vec"));
  EXPECT_EQ("not mine", read_file("game"));
}

// A length directive with a forward reference passes pass 1 and stops the run in pass 2,
// after every output was opened: the reports are put in place as far as they were written,
// the map saying that no image was written, and no temporary file is left.
TEST_F(RunTest, FatalErrorInPassTwoLeavesNoImage) {
  write_file("rom.lst", "earlier listing");
  const RunResult r = run_patch(" fcb 1\n length need\nneed equ 1000\n", {"-l", "-m", "-q"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: The file to be patched must be at least 1000 bytes, but it is only 64.\n\n",
            r.err);
  EXPECT_FALSE(file_exists("-patched.vec"));
  EXPECT_FALSE(file_exists("Fwd_refs"));
  EXPECT_EQ("0001 0000 01                  fcb 1\n", read_file("rom.lst"));
  EXPECT_NE(std::string::npos, read_file("rom.map").find("no image was written"));
  EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.lst", "rom.map", "rom.vec"}), files_in());
}

// Pass 1 takes the forward reference as 0 and stores at $100; pass 2 stores at 4. Only the
// store of pass 2 may reach the image, whose length stays that of the ROM.
TEST_F(RunTest, BytesOnlyPassOneStoredAreNotWritten) {
  const RunResult r = run_patch(" org $100-back\n fcb $99\nback equ $fc\n", {"-q"});
  EXPECT_EQ(0, r.status);
  std::string expected = rom();
  expected[4] = '\x99';
  EXPECT_EQ(expected, read_file("-patched.vec"));
}

// A patch file that cannot be read is an error: the files after it still report their own
// errors, and the run ends after pass 1 with the count, writing nothing.
TEST_F(RunTest, UnreadablePatchFileIsCountedAndTheRunWritesNothing) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " org $20\n fcb 1\n");
  write_file("b.asm", " fcb 2\n bogus\n");
  const RunResult r = run_tool({"rom.vec", "a.asm", "missing.asm", "b.asm"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("cartpatch: can't open patch source missing.asm - " + NOT_FOUND +
                "\n"
                "\"b.asm\", Line 2: Error: Unrecognized Mnemonic \"bogus\"\n",
            r.err);
  EXPECT_EQ((std::vector<std::string>{"a.asm", "b.asm", "rom.vec"}), files_in());
}

// A directory opens as a stream that cannot be read; it must not pass for an empty source.
TEST_F(RunTest, DirectoryGivenAsPatchFileIsReportedLikeAnUnreadableOne) {
  write_file("rom.vec", cart_rom(64));
  ASSERT_EQ(0, ::mkdir((scratch_ + "/patches").c_str(), 0755));
  const RunResult r = run_tool({"rom.vec", "patches"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: can't open patch source patches - Is a directory\n", r.err);
  EXPECT_FALSE(file_exists("-patched.vec"));
}

// A pipe can be read only once: pass 2 must assemble the same text as pass 1, not an empty
// file, or the image would silently come out as the bare ROM.
TEST_F(RunTest, PatchFromAPipeIsAssembledInBothPasses) {
  write_file("rom.vec", cart_rom(64));
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  const std::string source = " org $10\n lda later\nlater fcb $99\n";
  ASSERT_EQ(static_cast<ssize_t>(source.size()), ::write(ends[1], source.data(), source.size()));
  ::close(ends[1]);
  const std::string path = string_printf("/dev/fd/%d", ends[0]);
  const RunResult r = run_tool({"-q", "-S", "rom.vec", path});
  ::close(ends[0]);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  std::string expected = rom();
  expected.replace(0x10, 4, std::string("\xB6\x00\x13\x99", 4));
  EXPECT_EQ(expected, read_file("-patched.vec"));
  EXPECT_EQ("S1070010B600139986\nS9030000FC\n", read_file("rom.s19.tmp"));
}

// The option directives executed in pass 1 decide which files are opened between the passes.
TEST_F(RunTest, OptionDirectivesChooseTheOutputFiles) {
  const RunResult r = run_patch(" opt s19\n opt bin\n opt s\n opt cre\n opt l\n fcb 1\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  for (const char* name : {"rom.s19.tmp", "rom.bin.tmp", "rom.sym", "rom.crf", "rom.lst"})
    EXPECT_TRUE(file_exists(name)) << name;
  EXPECT_EQ("S104000001FA\nS9030000FC\n", read_file("rom.s19.tmp"));
}

TEST_F(RunTest, ErrorNamesTheFileAndLineItIsIn) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " fcb 1\n");
  write_file("b.asm", std::string(11, '\n') + " bogus\n");
  const RunResult r = run_tool({"rom.vec", "a.asm", "b.asm"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"b.asm\", Line 12: Error: Unrecognized Mnemonic \"bogus\"\n", r.err);
}

// File numbers of the work file are positions on the command line: a name used in the first
// file and defined in the second takes its long form in both passes.
TEST_F(RunTest, ForwardReferenceAcrossFiles) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " org $20\n lda value\n");
  write_file("b.asm", "value equ $12\n");
  const RunResult r = run_tool({"-q", "rom.vec", "a.asm", "b.asm"});
  EXPECT_EQ(0, r.status);
  // The fixture ROM's bytes decode as code: the patch ends inside one of its instructions.
  EXPECT_EQ(
      "Warning: the patch at $0020-$0022 ends inside the original instruction at $0022 (bhi $0047, "
      "$0022-$0023): $0023 keeps its old byte\n",
      r.err);
  EXPECT_EQ(std::string("\xB6\x00\x12", 3), read_file("-patched.vec").substr(0x20, 3));
}

// The work file is emptied when it is made and removed at exit: an input of that name, or
// one that the name leads to, would be lost, and a patch file would be read as empty.
TEST_F(RunTest, WorkFileThatIsAnInputIsRefused) {
  struct Case {
    const char* rom;
    const char* patch;
    const char* link;   // target of a symbolic link named Fwd_refs, or nullptr
    const char* input;  // the input named in the message
  };
  const Case cases[] = {
      // clang-format off
      // rom           patch           link         input
      {"Fwd_refs",     "patch.asm",    nullptr,     "Fwd_refs"},
      {"rom.vec",      "Fwd_refs",     nullptr,     "Fwd_refs"},
      {"rom.vec",      "./Fwd_refs",   nullptr,     "./Fwd_refs"},
      {"rom.vec",      "patch.asm",    "patch.asm", "patch.asm"},
      // clang-format on
  };
  const std::string source = " org $10\n fcb 1\n";
  for (const Case& c : cases) {
    write_file(c.rom, cart_rom(64));
    write_file(c.patch, source);
    if (c.link != nullptr) {
      ASSERT_EQ(0, ::symlink(c.link, (scratch_ + "/Fwd_refs").c_str()));
    }
    const RunResult r = run_tool({c.rom, c.patch});
    EXPECT_EQ(1, r.status) << c.rom << " " << c.patch;
    EXPECT_EQ(
        string_printf("cartpatch: Output file \"Fwd_refs\" is the input file \"%s\"\n\n", c.input),
        r.err)
        << c.rom << " " << c.patch;
    EXPECT_EQ(cart_rom(64), read_file(c.rom)) << c.rom << " " << c.patch;
    EXPECT_EQ(source, read_file(c.patch)) << c.rom << " " << c.patch;
    EXPECT_FALSE(file_exists("-patched.vec")) << c.rom << " " << c.patch;
    std::remove((scratch_ + "/" + c.rom).c_str());
    std::remove((scratch_ + "/" + c.patch).c_str());
    std::remove((scratch_ + "/Fwd_refs").c_str());
  }
}

TEST_F(RunTest, RomThatCannotBeUsedWritesNothing) {
  struct Case {
    const char* what;
    std::string rom;
    const char* message;
  };
  const Case cases[] = {
      {"too long", cart_rom(IMAGE_SIZE + 1),
       "The ROM file \"rom.vec\" is longer than 65536 bytes, more than the 6809 can address."},
      {"four bytes", "g GC",
       "The first file parameter should be a Vectrex ROM, but \"rom.vec\" is not."},
  };
  for (const Case& c : cases) {
    write_file("rom.vec", c.rom);
    write_file("patch.asm", " fcb 1\n");
    const RunResult r = run_tool({"-l", "rom.vec", "patch.asm"});
    EXPECT_EQ(1, r.status) << c.what;
    EXPECT_EQ(std::string("cartpatch: ") + c.message + "\n\n", r.err) << c.what;
    EXPECT_FALSE(file_exists("-patched.vec")) << c.what;
    EXPECT_FALSE(file_exists("rom.lst")) << c.what;
    EXPECT_FALSE(file_exists("Fwd_refs")) << c.what;
  }
  const RunResult r = run_tool({"nowhere.vec", "patch.asm"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "cartpatch: Cannot open binary file \"nowhere.vec\" to be patched - " + NOT_FOUND + "\n\n",
      r.err);
}

// Every trace line of the driver and the line reader, in order, with the prefix each carries.
TEST_F(RunTest, DebugTraceOfAWholeRun) {
  write_file("rom.vec", cart_rom(64));
  write_file("patch.asm", "* c\n");
  const RunResult r = run_tool({"-D", "rom.vec", "patch.asm"});
  EXPECT_EQ(0, r.status);
  const std::string crc =
      string_printf("%x", crc32(reinterpret_cast<const uint8_t*>(rom().data()), 64));
  EXPECT_EQ("CRC32 rom.vec: " + crc +
                "\n"
                "Initializing strings\n"
                "\"rom.vec\", Pass 1\n"
                "\"patch.asm\", File 1\n"
                "\"patch.asm\", File 1 make_pass\n"
                "Pass 1\n"
                "Line 1: \"* c\n\" (len 3)\n"
                "\"patch.asm\", Line 1: File 1 fclose\n"
                "\"patch.asm\", Line 1: File 1 end loop\n"
                "Line 1: Exited loop\n"
                "Line 1: Next pass\n"
                "Line 1: re_init()\n"
                "Reinitializing\n"
                "First fwd ref: 0,0\n"
                "\"rom.vec\", Line 1: open_output_files()\n"
                "\"rom.vec\", Line 1: Output file name before adding patch name: \n"
                "\"rom.vec\", Line 1: Writing patched file to \"-patched.vec\"\n"
                "\"rom.vec\", Line 1: Pass 2\n"
                "Pass 2\n"
                "Line 1: \"* c\n\" (len 3)\n"
                "Line 1: Exited loop\n"
                "Line 1: Patch created successfully!\n"
                "Cleaned up.\n",
            r.err);
  EXPECT_TRUE(file_exists("Fwd_refs"));  // kept for inspection in debug mode
  EXPECT_EQ("", read_file("Fwd_refs"));
}

TEST_F(RunTest, DebugTraceAfterPassOneErrors) {
  const RunResult r = run_patch(" bogus\n", {"-D"});
  EXPECT_EQ(1, r.status);
  const std::string tail =
      "\"patch.asm\", Line 1: Error: Unrecognized Mnemonic \"bogus\"\n"
      "\"patch.asm\", Line 1: File 1 fclose\n"
      "\"patch.asm\", Line 1: File 1 end loop\n"
      "Line 1: Exited loop\n"
      "Line 1: Err count 1\n"
      "Cleaned up.\n";
  ASSERT_GE(r.err.size(), tail.size());
  EXPECT_EQ(tail, r.err.substr(r.err.size() - tail.size()));
}

TEST_F(RunTest, ANewRunStartsErasedInPassOneWithoutErrorsOrOutputs) {
  // Dirty the run, then take a new one: nothing of the first may show through.
  for (int i = 0; i < 3; ++i) count_error(run());
  run().emitter.pc = 0x1234;
  run().pass = 2;
  run().listing.page_line = 1;
  run().image.bytes[0x8000] = 0;
  run().options.listing = run().options.symbols = run().options.quiet = 1;
  reset_run();
  EXPECT_EQ(0, error_count(run()));
  EXPECT_EQ(0, run().emitter.pc);
  EXPECT_EQ(1, run().pass);
  EXPECT_EQ(0, run().listing.page_line);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x8000]);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0]);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 1}),
            (std::vector<int>{run().options.listing, run().options.symbols, run().options.quiet,
                              run().options.trailing_text}));
}

TEST_F(RunTest, ReInitRestoresTheRomAndResetsPassState) {
  run().image.loaded_rom = {'g', ' ', 'G', 'C', 'E', 7};
  for (std::size_t i = 0; i < run().image.loaded_rom.size(); ++i)
    run().image.bytes[i] = run().image.loaded_rom[i];
  run().image.bytes[3] = 0;          // a pass-1 store inside the ROM
  run().image.bytes[0x4000] = 0x12;  // and one that grew the image
  run().image.length = 0x4001;
  run().emitter.pc = 0x4001;
  run().emitter.record.count = 3;
  run().emitter.listed.count = 2;
  run().listing.page_line = 1;
  run().listing.next_page = 5;
  run().position.line_number = 9;
  open_forward_refs(run());
  fwdmark(run());
  start_pass(run(), 2);
  EXPECT_EQ(6, run().image.length);
  EXPECT_EQ('C', run().image.bytes[3]);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x4000]);
  EXPECT_EQ(0, run().emitter.pc);
  EXPECT_EQ(0, run().emitter.record.count);
  EXPECT_EQ(0, run().emitter.listed.count);
  EXPECT_EQ(0, run().listing.page_line);
  EXPECT_EQ(5, run().listing.next_page);
  EXPECT_EQ(9, run().position.line_number);
  EXPECT_EQ(0,
            next_forward_record(run()).file);  // file number 0 when the record was written
  EXPECT_EQ(9, next_forward_record(run()).line);
}

}  // namespace
