// directives/rom_directives_test.cpp: crc, length, name, basename and patch.
// Whole runs over the 64-byte fixture ROM show which pass reports what; -q leaves only
// warnings, errors and fatal messages on standard error.
#include <filesystem>
#include <string>
#include <vector>

#include "crc32.hpp"
#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "driver/run.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";
// 64 is $40, the length the sufficient-length message prints and the length the fatal messages
// call "only 64".
constexpr std::size_t ROM_BYTES = 64;

class RomDirectiveTest : public AsmTest {
 protected:
  // The CRC-32 of the fixture ROM in lower-case hex, as the messages print it.
  static std::string rom_crc() {
    const std::string rom = cart_rom(ROM_BYTES);
    // %x prints lower case with no leading zeros, so the result matches the "$..." text of the CRC
    // messages digit for digit, whatever the CRC's size.
    return string_printf("%x", crc32(reinterpret_cast<const uint8_t*>(rom.data()), rom.size()));
  }

  // How many whole lines of text equal line (which ends in its line feed).
  static int count_line(const std::string& text, const std::string& line) {
    int count = 0;
    // Walks text line by line, comparing each whole line including its line feed; for "a\nb\n" and
    // line "b\n", the first step compares "a\n" and fails, and the second compares "b\n" and
    // counts 1. A last line with no line feed can never match.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      const std::size_t next = end == std::string::npos ? text.size() : end + 1;
      if (text.compare(at, next - at, line) == 0) ++count;
      at = next;
    }
    return count;
  }
};

TEST_F(RomDirectiveTest, CrcMatchIsShownOnceInPassTwo) {
  // The three spellings behave alike; each run must print the match exactly once, so pass 1 prints
  // nothing for it.
  for (const char* op : {"crc", "crc32", "CRC"}) {
    const RunResult r = run_patch(std::string(" ") + op + " $" + rom_crc() + "\n");
    EXPECT_EQ(0, r.status) << op;
    EXPECT_EQ(1, count_line(r.err, "\"patch.asm\", Line 1: CRCs match - safe to patch. ($" +
                                       rom_crc() + ")\n"))
        << op << '\n'
        << r.err;
    // A matching CRC also draws no warning in either pass.
    EXPECT_EQ(std::string::npos, r.err.find("Warning")) << op;
  }
}

TEST_F(RomDirectiveTest, CrcMatchIsQuietWithQ) {
  const RunResult r = run_patch(" crc $" + rom_crc() + "\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
}

TEST_F(RomDirectiveTest, CrcMismatchWarnsOnceAndPatchesAnyway) {
  // The warning is printed once although both passes read the line, and the status stays 0.
  const RunResult r = run_patch(" org $20\n fcb 7\n crc $12345678\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("\"patch.asm\", Line 3: Warning: CRCs do not match!  Expected $12345678 - got $" +
                rom_crc() + "\n",
            r.err);
  // The written image is the fixture with only the byte at $20 changed, so the mismatch stopped
  // nothing.
  std::string expected = cart_rom(ROM_BYTES);
  expected[0x20] = 7;
  EXPECT_EQ(expected, read_file("-patched.vec"));
}

// The CRC compared is the ROM's as loaded, not the image's after earlier lines changed it.
TEST_F(RomDirectiveTest, CrcAfterCodeStillComparesTheLoadedRom) {
  // fcb has already changed $10-$12 of the image when crc is read, yet the match is still
  // reported.
  const RunResult r = run_patch(" org $10\n fcb 1,2,3\n crc $" + rom_crc() + "\n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(1, count_line(r.err, "\"patch.asm\", Line 3: CRCs match - safe to patch. ($" +
                                     rom_crc() + ")\n"))
      << r.err;
}

// A later symbol is 0 in pass 1 (mismatch warned) and has its value in pass 2 (match shown).
TEST_F(RomDirectiveTest, CrcFromLaterSymbolWarnsThenMatches) {
  const RunResult r = run_patch(" crc value\nvalue equ $" + rom_crc() + "\n");
  EXPECT_EQ(0, r.status);
  // The same line reports twice in different ways: once as a pass 1 warning and once as a pass 2
  // match.
  EXPECT_EQ(1, count_line(r.err,
                          "\"patch.asm\", Line 1: Warning: CRCs do not match!  "
                          "Expected $0 - got $" +
                              rom_crc() + "\n"))
      << r.err;
  EXPECT_EQ(1, count_line(r.err, "\"patch.asm\", Line 1: CRCs match - safe to patch. ($" +
                                     rom_crc() + ")\n"))
      << r.err;
}

struct LengthCase {
  const char* source;
  int status;
  const char* err;  // with -q
};

// Any demand at or below the image length passes, including 63 and -1; a larger one is fatal. The
// last two cases show an earlier fcb at 64 growing the image to 65 bytes.
const LengthCase kLengthCases[] = {
    // clang-format off
    {" length 64\n",                0, ""},
    {" len 63\n",                   0, ""},
    {" length -1\n",                0, ""},
    {" length 65\n",                1,
     "cartpatch: The file to be patched must be at least 65 bytes, but it is only 64.\n\n"},
    // Bytes stored past the end of the ROM on earlier lines lengthen the image.
    {" org 64\n fcb 0\n length 65\n", 0, ""},
    {" org 64\n fcb 0\n length 66\n", 1,
     "cartpatch: The file to be patched must be at least 66 bytes, but it is only 65.\n\n"},
    // clang-format on
};

TEST_F(RomDirectiveTest, LengthDemandsAMinimumImageLength) {
  for (const LengthCase& c : kLengthCases) {
    const RunResult r = run_patch(c.source, {"-q"});
    EXPECT_EQ(c.status, r.status) << c.source;
    EXPECT_EQ(c.err, r.err) << c.source;
    // The image exists exactly when the run succeeded; removing it keeps a later case from seeing
    // an older file.
    EXPECT_EQ(c.status == 0, file_exists("-patched.vec")) << c.source;
    std::filesystem::remove(scratch_ + "/-patched.vec");
  }
}

TEST_F(RomDirectiveTest, LengthSufficientIsShownInPassTwo) {
  // Shown without -q; $40 is the 64-byte image length.
  const RunResult r = run_patch(" length 64\n");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      1, count_line(r.err, "\"patch.asm\", Line 1: Length is sufficient - safe to patch. ($40)\n"))
      << r.err;
}

// Pass 1 sees 0 and passes; pass 2 sees the real demand after the outputs were opened.
TEST_F(RomDirectiveTest, LengthFromLaterSymbolFailsInPassTwo) {
  // need is $100, so pass 2 demands 256 bytes. -l asks for a listing, and rom.lst existing shows
  // the outputs were opened before the failure.
  const RunResult r = run_patch(" length need\n org $100\nneed fcb 0\n", {"-q", "-l"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("cartpatch: The file to be patched must be at least 256 bytes, but it is only 64.\n\n",
            r.err);
  EXPECT_TRUE(file_exists("rom.lst"));
}

struct NamingCase {
  const char* source;
  const char* image;  // the path of the patched image
};

// The path is the base, then the tags that patch appends, then ".vec". A later name replaces the
// base, whatever its order against patch; an empty name, or name with no text, leaves the base
// empty.
const NamingCase kNamingCases[] = {
    // clang-format off
    // source                                          image
    {"",                                               "-patched.vec"},
    {" name \"game\"\n",                               "game-patched.vec"},
    {" nam \"game\"\n",                                "game-patched.vec"},
    {" basename \"game\"\n",                           "game-patched.vec"},
    {" bas \"game\"\n",                                "game-patched.vec"},
    {" name \"out/game\"\n patch \"a\"\n pch \"b\"\n", "out/game-a-b.vec"},
    {" patch \"a\"\n name \"game\"\n",                 "game-a.vec"},
    {" name \"\"\n",                                   "-patched.vec"},
    {" name \"\"\n patch \"x\"\n",                     "-x.vec"},
    {" name \"one\"\n name \"two\"\n",                 "two-patched.vec"},
    {" patch \"\"\n",                                  "-.vec"},
    {" name\n",                                        "-patched.vec"},
    {" name \"my game\" ; the title\n",                "my game-patched.vec"},
    {" name \"a;b\"\n",                                "a;b-patched.vec"},
    // '\\' separates folders on every system, as in include
    {" name \"out\\game\"\n",                          "out/game-patched.vec"},
    {" basename \"out\\game\"\n patch \"v2\"\n",        "out/game-v2.vec"},
    // clang-format on
};

TEST_F(RomDirectiveTest, NamingDirectivesBuildTheImagePath) {
  // The out/ cases write into this folder, and it must exist first.
  std::filesystem::create_directory(scratch_ + "/out");
  for (const NamingCase& c : kNamingCases) {
    const RunResult r = run_patch(c.source, {"-q"});
    EXPECT_EQ(0, r.status) << c.source;
    EXPECT_EQ("", r.err) << c.source;
    // None of these sources stores bytes, so each image must equal the fixture.
    EXPECT_EQ(cart_rom(ROM_BYTES), read_file(c.image)) << c.source;
    std::filesystem::remove(scratch_ + "/" + c.image);
  }
}

struct QuotedErrorCase {
  const char* line;
  const char* diagnostic;
};

const QuotedErrorCase kQuotedErrors[] = {
    // clang-format off
    {" name game",      "Error: Missing quotes around \"game\""},
    {" basename game\"", "Error: Missing quotes around \"game\"\""},
    {" patch 'tag'",    "Error: Missing quotes around \"'tag'\""},
    {" name \"game",    "Error: Missing closing quote in \"game"},
    {" pch \"a b ; c",  "Error: Missing closing quote in \"a b ; c"},
    // clang-format on
};

TEST_F(RomDirectiveTest, QuotedTextErrorsChangeNothing) {
  for (const QuotedErrorCase& c : kQuotedErrors) {
    reset_run();
    // The base and suffix are set to values no line here would produce, so the checks below prove
    // the failing line left both untouched.
    run().naming.base = "base";
    run().naming.suffix = "-tag";
    EXPECT_EQ(AT + c.diagnostic + "\n", assemble_line(c.line, 1).err) << c.line;
    // Each bad line counts as exactly one error.
    EXPECT_EQ(1, error_count(run())) << c.line;
    EXPECT_EQ("base", run().naming.base) << c.line;
    EXPECT_EQ("-tag", run().naming.suffix) << c.line;
  }
}

// A tag is a suffix of the file name: a folder separator in it is an error, and the suffix
// stays as it was.
TEST_F(RomDirectiveTest, PatchTagWithAFolderSeparatorIsAnError) {
  // A lone "/" is refused too, and '\\' counts as a separator like '/'.
  for (const char* tag : {"v2/fix", "v2\\fix", "/"}) {
    reset_run();
    run().naming.suffix = "-a";
    EXPECT_EQ(AT + "Error: Folder separator in patch tag \"" + tag + "\"\n",
              assemble_line(std::string(" patch \"") + tag + "\"", 1).err)
        << tag;
    EXPECT_EQ("-a", run().naming.suffix) << tag;
  }
  const RunResult r = run_patch(" patch \"../up\"\n", {"-q"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"patch.asm\", Line 1: Error: Folder separator in patch tag \"../up\"\n", r.err);
  // Only the two input files remain: the run wrote no image under any name.
  EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.vec"}), files_in());
}

TEST_F(RomDirectiveTest, QuotedTextErrorEndsTheRunAfterPassOne) {
  // Even without -q only the error is printed, because the run stops before pass 2 and writes
  // neither the default image nor the named one.
  const RunResult r = run_patch(" name game\n");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"patch.asm\", Line 1: Error: Missing quotes around \"game\"\n", r.err);
  EXPECT_FALSE(file_exists("-patched.vec"));
  EXPECT_FALSE(file_exists("game-patched.vec"));
}

// The line reader cuts the line at 255 characters, closing quote and all.
TEST_F(RomDirectiveTest, TextCutWithItsLineLacksTheClosingQuote) {
  // " name \"" takes 7 of the 255 characters kept, leaving 248 x's and no closing quote.
  const RunResult r = run_patch(" name \"" + std::string(260, 'x') + "\"\n", {"-q"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 1: Error: Missing closing quote in \"" + std::string(248, 'x') + "\n",
      r.err);
}

TEST_F(RomDirectiveTest, TextAfterTheClosingQuoteIsCheckedInPassTwo) {
  // Only pass 2 checks the trailing text; it echoes that text in <<< >>> before the warning. A ';'
  // right after the quote starts a comment.
  EXPECT_EQ("<<<b>>>\n" + AT + "Warning: Comment does not start with comment symbol\n",
            assemble_line(" name \"a\" b", 2).err);
  EXPECT_EQ("", assemble_line(" name \"a\";b", 2).err);
}

TEST_F(RomDirectiveTest, PatchAppendsInPassOneOnly) {
  // Each tag adds "-" and its text, so two tags give "-a-b".
  assemble_line(" patch \"a\"", 1);
  assemble_line(" patch \"b\"", 1);
  EXPECT_EQ("-a-b", run().naming.suffix);
  // Pass 2 rereads the same lines, so appending here too would double every tag.
  assemble_line(" patch \"c\"", 2);
  EXPECT_EQ("-a-b", run().naming.suffix);
}

// In pass 2 the image file is already open; name only resets the base its trace shows.
TEST_F(RomDirectiveTest, NameSetsTheBaseInBothPasses) {
  assemble_line(" name \"first\"", 1);
  EXPECT_EQ("first", run().naming.base);
  // The base is given a different value so the check below proves pass 2 sets it again.
  run().naming.base = "first-patched.vec";
  assemble_line(" name \"first\"", 2);
  EXPECT_EQ("first", run().naming.base);
}

TEST_F(RomDirectiveTest, TracesShowTheImagePathInBothPasses) {
  const RunResult r = run_patch(" name \"game\"\n patch \"v2\"\n length 10\n", {"-q", "-D"});
  EXPECT_EQ(0, r.status);
  const std::string at1 = "\"patch.asm\", Line 1: ";
  const std::string at2 = "\"patch.asm\", Line 2: ";
  const std::string at3 = "\"patch.asm\", Line 3: ";
  EXPECT_EQ(1, count_line(r.err, at1 + "Patching rom.vec to game.vec\n")) << r.err;
  EXPECT_EQ(1, count_line(r.err, at1 + "Patching rom.vec to game-v2.vec\n")) << r.err;
  EXPECT_EQ(2, count_line(r.err, at2 + "Patching rom.vec to game-v2.vec\n")) << r.err;
  EXPECT_EQ(
      2, count_line(r.err, at3 + "Checking that file length is at least 10 before being patched\n"))
      << r.err;
  EXPECT_TRUE(file_exists("game-v2.vec"));
}

TEST_F(RomDirectiveTest, QuotedTextLimit) {
  const std::string longest(QUOTED_TEXT_MAX, 'n');
  std::string field = "\"" + longest + "\" ; rest";
  // Text of exactly QUOTED_TEXT_MAX characters fits: the call returns the rest of the field after
  // the closing quote and keeps the text in naming.quoted.
  EXPECT_STREQ(" ; rest", read_quoted_text(run(), field.data()));
  EXPECT_EQ(longest, run().naming.quoted);

  // One character more is fatal, with or without a closing quote: the call throws FatalError
  // instead of counting an error.
  for (const std::string& tail : {std::string("n\""), std::string("n")}) {
    std::string too_long = "\"" + longest + tail;
    try {
      read_quoted_text(run(), too_long.data());
      ADD_FAILURE() << "no fatal error for tail " << tail;
    } catch (const FatalError& failure) {
      EXPECT_STREQ("Patch name in 'name' directive is too long!\n", failure.what()) << tail;
    }
  }
}

TEST_F(RomDirectiveTest, EmptyFieldReadsNothing) {
  std::string field;
  testing::internal::CaptureStderr();
  // An empty field gives nullptr with no message and no error, so the caller alone decides what a
  // bare directive means.
  EXPECT_EQ(nullptr, read_quoted_text(run(), field.data()));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(0, error_count(run()));
}

}  // namespace
