// output/listing_test.cpp: the format of a listing entry and the stream it is written to.
// Entries are written by print_line from hand-set state, and by whole runs with -l.
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "staged_file.hpp"
#include "test_support.hpp"

namespace {

// Each field is set into run state by ListingTest::entry: force becomes the listing's
// address_shown flag, bytes the emitter's listed bytes, cflag the cycles option and cycles the
// listing's cycle count; expected is the whole file, since each entry starts a fresh listing.
struct EntryCase {
  const char* what;
  int32_t line_num;
  int32_t old_pc;
  int force;
  std::vector<int32_t> bytes;
  int cflag;
  int32_t cycles;
  const char* text;      // the source line without its line feed
  const char* expected;  // the whole entry
};

// Without cycles the source text starts in column 29: "%04d ", address, 6 slots of 3, 2 blanks.
const EntryCase kEntryCases[] = {
    // clang-format off
    {"comment line", 1, 0x40, 0, {}, 0, 0, "* note",
     "0001                         * note\n"},
    {"blank line", 2, 0x40, 0, {}, 0, 0, "",
     "0002                         \n"},
    {"blank line with cycles", 2, 0x40, 0, {}, 1, 0, "",
     "0002                               \n"},
    {"label only", 3, 0x40, 0, {}, 0, 0, "start",
     "0003                         start\n"},
    {"forced address", 4, 0x40, 1, {}, 0, 0, " rmb 2",
     "0004 0040                     rmb 2\n"},
    {"three bytes", 5, 0xC000, 0, {0xB6, 0x12, 0x34}, 0, 0, " lda $1234",
     "0005 c000 b6 12 34            lda $1234\n"},
    {"three bytes with cycles", 5, 0xC000, 0, {0xB6, 0x12, 0x34}, 1, 5, " lda $1234",
     "0005 c000 b6 12 34           [ 5 ]  lda $1234\n"},
    {"two-digit cycles", 6, 0xC003, 0, {0x3D}, 1, 11, " mul",
     "0006 c003 3d                 [11 ]  mul\n"},
    {"directive with cycles on", 7, 0xC004, 1, {0x01}, 1, 0, " fcb 1",
     "0007 c004 01                        fcb 1\n"},
    {"six bytes", 8, 0x10, 0, {1, 2, 3, 4, 5, 6}, 0, 0, " fcb 1,2,3,4,5,6",
     "0008 0010 01 02 03 04 05 06   fcb 1,2,3,4,5,6\n"},
    {"seven bytes", 9, 0x10, 0, {1, 2, 3, 4, 5, 6, 7}, 0, 0, " fcc /abcdefg/",
     "0009 0010 01 02 03 04 05 06   fcc /abcdefg/\n"
     "     07\n"},
    {"twelve bytes", 10, 0x10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, 0, " zmb 12",
     "0010 0010 01 02 03 04 05 06   zmb 12\n"
     "     07 08 09 0a 0b 0c\n"},
    {"thirteen bytes", 11, 0x10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1, 0, " zmb 13",
     "0011 0010 01 02 03 04 05 06         zmb 13\n"
     "     07 08 09 0a 0b 0c\n"
     "     0d\n"},
    {"low eight bits only", 12, 0x10, 0, {0x1FF, -1, 0x100}, 0, 0, " fcb x",
     "0012 0010 ff ff 00            fcb x\n"},
    {"wide line number and address", 12345, 0x12345, 1, {}, 0, 0, " org $12345",
     "12345 12345                     org $12345\n"},
    {"address zero, line zero", 0, 0, 1, {}, 0, 0, " org 0",
     "0000 0000                     org 0\n"},
    {"negative address as 32 bits", 14, -1, 1, {}, 0, 0, " org -1",
     "0014 ffffffff                     org -1\n"},
    {"three-digit cycles widen the field", 15, 0x20, 0, {0x3F}, 1, 100, " swi",
     "0015 0020 3f                 [100 ]  swi\n"},
    {"tab in the source", 13, 0x40, 0, {}, 0, 0, "\tnop\t; x",
     "0013                         \tnop\t; x\n"},
    // clang-format on
};

// The cases show the layout: the line number is "%04d" and widens past four digits, the address is
// hex and shows all 32 bits of a negative value, and the cycle column adds six columns.
class ListingTest : public AsmTest {
 protected:
  // Lists one line from the given state into a fresh "unit.lst" and returns the file.
  std::string entry(const EntryCase& c) {
    // Listing on with a name, so print_line opens "unit.lst" through the stream on first use.
    run().options.listing = 1;
    run().files.listing_name = "unit.lst";
    run().position.line_number = c.line_num;
    run().statement.address = c.old_pc;
    run().listing.address_shown = c.force;
    // Values outside 0..255 are allowed here; the "low eight bits only" case shows that only the
    // low byte is printed.
    run().emitter.listed.count = static_cast<int32_t>(c.bytes.size());
    for (std::size_t i = 0; i < c.bytes.size(); ++i) run().emitter.listed.bytes[i] = c.bytes[i];
    run().options.cycles = c.cflag;
    run().listing.cycles = c.cycles;
    // The line is stored with its line feed as read from the source; the expected entry has only
    // the listing's own line feed.
    std::snprintf(run().position.line, sizeof run().position.line, "%s\n", c.text);
    print_line(run(), listed_line(run()));
    // The entry is in a temporary until the staged report is committed, so the file can only be
    // read after closing.
    close_listing();
    return read_file("unit.lst");
  }

  // The listing is staged like every report: closing puts it in place.
  void close_listing() {
    // Clearing the stream pointer makes the next listing_stream call open a new file, so each
    // entry in a loop gets its own "unit.lst".
    run().files.listing = nullptr;
    commit_staged(run().staged, StagedKind::report);
  }
};

// Every case writes and commits its own file, so each comparison covers exactly one entry.
TEST_F(ListingTest, EntryFormat) {
  for (const EntryCase& c : kEntryCases) EXPECT_EQ(c.expected, entry(c)) << c.what;
}

// With listing off, print_line must neither write nor open the stream, and no staged file is left
// behind to commit.
TEST_F(ListingTest, NothingWrittenOrOpenedWithListingOff) {
  run().options.listing = 0;
  run().files.listing_name = "unit.lst";
  std::snprintf(run().position.line, sizeof run().position.line, " nop\n");
  print_line(run(), listed_line(run()));
  EXPECT_EQ(nullptr, run().files.listing);
  EXPECT_FALSE(file_exists("unit.lst"));
}

// A second call returns the stored stream instead of reopening it, and the named file only appears
// once the staged report is committed.
TEST_F(ListingTest, StreamIsOpenedOnceOnFirstUse) {
  run().files.listing_name = "late.lst";
  FILE* first = listing_stream(run());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, listing_stream(run()));
  EXPECT_EQ(first, run().files.listing);
  EXPECT_FALSE(file_exists("late.lst")) << "written to a temporary until the run ends";
  close_listing();
  EXPECT_TRUE(file_exists("late.lst"));
}

// The message gives the name in quotes and the system's error text; after the failure the stored
// stream is still null.
TEST_F(ListingTest, StreamThatCannotBeCreatedIsFatal) {
  run().files.listing_name = "no/such/dir/rom.lst";
  try {
    listing_stream(run());
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& failure) {
    EXPECT_STREQ("Can't create list file \"no/such/dir/rom.lst\" - No such file or directory",
                 failure.what());
  }
  EXPECT_EQ(nullptr, run().files.listing);
}

// The emitter keeps 64 bytes per line for the listing; all 70 reach the image.
TEST_F(ListingTest, MoreThanSixtyFourBytesListsTheFirstSixtyFour) {
  const RunResult r = run_patch(" fill 1,70\n", {"-q", "-l"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // Of the 70 bytes, 6 go on the first line, 9 rows of 6 follow and a last row has 4: 6 + 54 + 4 =
  // 64, so the last 6 are not listed.
  std::string expected = "0001 0000 01 01 01 01 01 01   fill 1,70\n";
  for (int row = 0; row < 9; ++row) expected += "     01 01 01 01 01 01\n";
  expected += "     01 01 01 01\n";
  EXPECT_EQ(expected, read_file("rom.lst"));
  EXPECT_EQ(std::string(70, '\x01'), read_file("-patched.vec"));
}

// The address column of directive lines: equ shows its value, org the new location, rmb the
// start of the block; opt, spc, end and label-only lines show none.
TEST_F(ListingTest, DirectiveLinesInAWholeRun) {
  // clang-format off
  const RunResult r = run_patch("ten  equ 10\n"
                                "     org $20\n"
                                "buf  rmb 2\n"
                                "     fcb ten\n"
                                "     opt s\n"
                                "     nop\n"
                                "\n"
                                "start\n"
                                "     spc\n"
                                "     end\n",
                                {"-q", "-l", "-c"});
  // clang-format on
  EXPECT_EQ(0, r.status);
  // With -c every line gets the six extra columns of the cycle field, filled only for the
  // instruction line, so the text starts in column 35 instead of 29.
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ("0001 000a                          ten  equ 10\n"
            "0002 0020                               org $20\n"
            "0003 0020                          buf  rmb 2\n"
            "0004 0022 0a                            fcb ten\n"
            "0005                                    opt s\n"
            "0006 0023 12                 [ 2 ]      nop\n"
            "0007                               \n"
            "0008                               start\n"
            "0009                                    spc\n"
            "0010                                    end\n",
            read_file("rom.lst"));
  // clang-format on
}

// The carriage return is dropped along with the line feed, so the text is not followed by a stray
// return in the listing.
TEST_F(ListingTest, CrLfLineIsListedWithoutItsLineEnd) {
  const RunResult r = run_patch(" fcb 1\r\n* note\r\n", {"-q", "-l"});
  EXPECT_EQ(0, r.status);
  // clang-format off
  EXPECT_EQ("0001 0000 01                  fcb 1\n"
            "0002                         * note\n",
            read_file("rom.lst"));
  // clang-format on
}

}  // namespace
