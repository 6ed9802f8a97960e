// directives/directives_test.cpp: the data, location, equate, option, page and no-op directives.
// One-line cases go through assemble_line ("test.asm", line 1); page headers through whole runs.
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "directives/directive_table.hpp"
#include "directives/directives.hpp"
#include "driver/run.hpp"
#include "front/dispatcher.hpp"
#include "front/line_reader.hpp"
#include "m6809/encoder.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";
const std::string TRAILING_WARNING = AT + "Warning: Comment does not start with comment symbol\n";
const std::string PAGE_GAP(35, ' ');

class DirectiveTest : public AsmTest {
 protected:
  // Runs directive code on operand in the given pass, as the dispatcher would hand it over,
  // and returns what it wrote to standard error.
  std::string directive(int code, const char* operand, int pass = 1) {
    run().pass = pass;
    run().command.files = {"rom.vec", "test.asm"};
    run().command.patch_file_count = 1;
    run().position.file_number = 1;
    run().position.line_number = 1;
    std::snprintf(run().fields.operand, sizeof run().fields.operand, "%s", operand);
    const char* at = run().fields.operand;
    run().statement.address = run().emitter.pc;
    testing::internal::CaptureStderr();
    do_pseudo(run(), at, code, run().fields.label);
    left_ = at;
    return testing::internal::GetCapturedStderr();
  }

  const char* left_ = nullptr;  // where the last directive's scan of the operand stopped

  // Assembles line in pass 1 at $100 after a reset and checks its bytes and its diagnostic
  // (after the position prefix; empty when none).
  void expect_data(const char* line, const std::vector<uint8_t>& bytes, const char* diagnostic) {
    reset_run();
    run().emitter.pc = 0x100;
    const Encoded e = assemble_line(line, 1);
    EXPECT_EQ(bytes, e.bytes) << line;
    const std::string expected = *diagnostic ? AT + diagnostic + "\n" : "";
    EXPECT_EQ(expected, e.err) << line;
  }

  // The six output flags, in a fixed order, for comparing all of them at once.
  std::vector<int> flags() {
    return {run().options.listing, run().options.cycles,    run().options.symbols,
            run().options.xref,    run().options.raw_bytes, run().options.srecords};
  }
  void clear_flags() {
    run().options.listing = run().options.cycles = run().options.symbols = run().options.xref =
        run().options.raw_bytes = run().options.srecords = 0;
  }
};

// Every mnemonic reaches its own row: none is shadowed by an instruction of the same name,
// and the lookup finds each one.
TEST_F(DirectiveTest, EveryMnemonicIsFoundAsADirective) {
  for (const OpEntry& row : pseudo) {
    const OpEntry* found = MnemonicIndex::instance().find(row.mnemonic);
    ASSERT_NE(nullptr, found) << row.mnemonic;
    EXPECT_EQ(&row, found) << row.mnemonic;
    EXPECT_EQ(CL_DIRECTIVE, found->cls) << row.mnemonic;
  }
}

TEST_F(DirectiveTest, MnemonicsAreMatchedInAnyCase) {
  EXPECT_EQ(std::vector<uint8_t>({0x01, 0x02}), assemble_line(" FCB 1,2").bytes);
  EXPECT_EQ(std::vector<uint8_t>({0x12, 0x34}), assemble_line(" Fdb $1234").bytes);
}

struct DataCase {
  const char* line;
  std::vector<uint8_t> bytes;
  const char* diagnostic;  // after the position prefix; empty when none
};

// Pass 1, where warnings are shown; the bytes are those the line stored in the image.
const DataCase kDataCases[] = {
    // clang-format off
    // line               bytes                             diagnostic
    {" fcb 1,2",          {0x01, 0x02},                     ""},
    {" fcb 1, 2",         {0x01, 0x02},                     ""},
    {" fcb 1,,2",         {0x01, 0x00, 0x02},               ""},
    {" fcb 1,",           {0x01, 0x00},                     ""},
    {" fcb -1",           {0xFF},                           ""},
    {" fcb 255",          {0xFF},                           ""},
    {" fcb 256",          {0x00},                           "Warning: Value truncated"},
    {" fcb $1234",        {0x34},                           "Warning: Value truncated"},
    {" fcb <256",         {0x00},                           ""},
    {" fcb 1,300,2",      {0x01, 0x2C, 0x02},               "Warning: Value truncated"},
    {" fdb $1234,5",      {0x12, 0x34, 0x00, 0x05},         ""},
    {" fdb $123456",      {0x34, 0x56},                     ""},
    {" fdb -2",           {0xFF, 0xFE},                     ""},
    {" fdb 1,",           {0x00, 0x01, 0x00, 0x00},         ""},
    {" fcc /AB CD/",      {0x41, 0x42, 0x20, 0x43, 0x44},   ""},
    {" fcc \"x;y\"",      {0x78, 0x3B, 0x79},               ""},
    {" fcc aBa",          {0x42},                           ""},
    {" fcc //",           {},                               ""},
    {" fcc",              {},                               ""},
    {" fcc /AB",          {0x41, 0x42},                     "Error: Missing Delimiter"},
    {" zmb 3",            {0x00, 0x00, 0x00},               ""},
    {" bsz 2",            {0x00, 0x00},                     ""},
    {" zmb 0",            {},                               ""},
    {" bsz 0",            {},                               ""},
    {" zmb -1",           {},                               "Error: Negative count"},
    {" fill $aa,3",       {0xAA, 0xAA, 0xAA},               ""},
    {" fill $1ff, 2",     {0xFF, 0xFF},                     ""},
    {" fill 1,0",         {},                               ""},
    {" fill 1 2",         {},                               "Error: Bad fill"},
    {" fill 7",           {},                               "Error: Bad fill"},
    {" fill 7,-1",        {},                               "Error: Negative count"},
    {" bsz 65537",        {},                               "Error: Count too large"},
    {" fill 1,$7fffffff", {},                               "Error: Count too large"},
    // clang-format on
};

// The data directives many community sources use, and strings among the bytes, at $100.
const DataCase kCommunityDataCases[] = {
    // clang-format off
    // line                  bytes                             diagnostic
    {" db 1,$FF",            {0x01, 0xFF},                     ""},
    {" db \"HI\",0",         {0x48, 0x49, 0x00},               ""},
    {" db 'OK',13",          {0x4F, 0x4B, 0x0D},               ""},
    {" db \"a;b\"",          {0x61, 0x3B, 0x62},               ""},
    {" db \"\"",             {},                               ""},
    {" fcb \"AB\",0",        {0x41, 0x42, 0x00},               ""},
    {" fcb 'A','B'",         {0x41, 0x42},                     ""},
    {" fcb 'A,'B",           {0x41, 0x42},                     ""},   // character constants
    {" fcb 'A+1",            {0x42},                           ""},
    {" fcb 'A",              {0x41},                           ""},
    {" fcb \"AB",            {0x41, 0x42},                     "Error: Missing closing quote"},
    {" dw $1234,5",          {0x12, 0x34, 0x00, 0x05},         ""},
    {" fcw $C880",           {0xC8, 0x80},                     ""},
    {" ds 3",                {0x00, 0x00, 0x00},               ""},
    {" ds 0",                {},                               ""},
    {" fcc \"HI\",$80",      {0x48, 0x49, 0x80},               ""},
    {" fcc /GO/,$80,0",      {0x47, 0x4F, 0x80, 0x00},         ""},
    {" fcc \"HI\",\"!\",$80", {0x48, 0x49, 0x21, 0x80},         ""},
    {" align",               {},                               ""},   // $100 is aligned
    {" align 3",             {0x00, 0x00},                     ""},   // to $102
    {" align 16",            {},                               ""},
    {" align 7",             {0x00, 0x00, 0x00},               ""},
    {" align 0",             {},                               "Error: Alignment must be at least 1, not 0"},
    {" title \"My, game\" x", {},                               ""},
    {" end",                 {},                               ""},
    {" end $F000",           {},                               ""},
    // clang-format on
};

TEST_F(DirectiveTest, CommunityDataDirectivesEmitTheirBytes) {
  for (const DataCase& c : kCommunityDataCases) expect_data(c.line, c.bytes, c.diagnostic);
  run().emitter.pc = 0x101;
  EXPECT_EQ(std::vector<uint8_t>{0x00}, assemble_line(" align", 1).bytes);
}

TEST_F(DirectiveTest, AssignmentNeedsALabel) {
  run().fields.label = {};
  EXPECT_EQ(AT + "Error: SET requires label\n", directive(DIR_SET, "5"));
}

TEST_F(DirectiveTest, DataDirectivesEmitTheirBytes) {
  for (const DataCase& c : kDataCases) expect_data(c.line, c.bytes, c.diagnostic);
}

TEST_F(DirectiveTest, TruncationIsWarnedOnceInPassOne) {
  EXPECT_EQ("", assemble_line(" fcb 256", 2).err);
}

TEST_F(DirectiveTest, ErrorStopsTheDirectiveWithEarlierBytesKept) {
  run().emitter.pc = 0x100;
  const Encoded e = assemble_line(" fcc 'AB", 2);
  EXPECT_EQ(std::vector<uint8_t>({0x41, 0x42}), e.bytes);
  EXPECT_EQ(0x102, run().emitter.pc);
  EXPECT_EQ(1, error_count(run()));
}

struct LabelCase {
  const char* line;
  int32_t label_value;
  int32_t pc_after;
  int32_t address_column;  // the address the listing shows for the line
};

// Each line starts at location 0x40 and defines a label of its own name's first word.
const LabelCase kLabelCases[] = {
    // clang-format off
    // line              label   pc after  address column
    {"here org $100",    0x40,   0x100,    0x100},
    {"buf rmb 4",        0x40,   0x44,     0x40},
    {"back rmb -2",      0x40,   0x3E,     0x40},
    {"ten equ 10",       10,     0x40,     10},
    {"loc equ *+1",      0x41,   0x40,     0x41},
    {"tbl fcb 1,2",      0x40,   0x42,     0x40},
    {"txt fcc /ab/",     0x40,   0x42,     0x40},
    {"zeros zmb 3",      0x40,   0x43,     0x40},
    {"note ttl x",       0x40,   0x40,     0x40},
    // clang-format on
};

TEST_F(DirectiveTest, LabelsOfDirectives) {
  for (const LabelCase& c : kLabelCases) {
    reset_run();
    run().emitter.pc = 0x40;
    const Encoded e = assemble_line(c.line, 1);
    EXPECT_EQ("", e.err) << c.line;
    const std::string name(c.line, std::strchr(c.line, ' '));
    ASSERT_NE(nullptr, find_symbol(run(), name).node) << c.line;
    EXPECT_EQ(c.label_value, find_symbol(run(), name).value) << c.line;
    EXPECT_EQ(c.pc_after, run().emitter.pc) << c.line;
    EXPECT_EQ(c.address_column, run().statement.address) << c.line;
  }
}

TEST_F(DirectiveTest, RmbKeepsTheImageBytes) {
  run().emitter.pc = 0x40;
  const uint8_t before[] = {0x11, 0x22, 0x33};
  std::memcpy(run().image.bytes + 0x40, before, sizeof before);
  assemble_line(" rmb 3", 1);
  EXPECT_EQ(0, std::memcmp(run().image.bytes + 0x40, before, sizeof before));
  EXPECT_EQ(0x43, run().emitter.pc);
}

// A directive that needs a value and has none stores nothing, moves nothing and assigns
// nothing; a label on it names the place. An empty item between commas is still 0, and fcc with
// nothing stores nothing.
TEST_F(DirectiveTest, MissingValueIsAnError) {
  for (const char* line :
       {" fcb", " db ;c", " fdb", " dw", " fcw \t", " org", " crc", " crc32", " length", " len",
        " setdp", " direct ; page", "x equ", "y =", "z set ;c"}) {
    reset_run();
    run().emitter.pc = 0x40;
    run().direct_page = 0x12;
    const Encoded e = assemble_line(line, 1);
    EXPECT_EQ(AT + "Error: Missing operand\n", e.err) << line;
    EXPECT_TRUE(e.bytes.empty()) << line;
    EXPECT_EQ(0x40, run().emitter.pc) << line;
    EXPECT_EQ(0x12, run().direct_page) << line;
    EXPECT_TRUE(run().symbols.empty()) << line;
  }
  reset_run();
  run().emitter.pc = 0x40;
  EXPECT_EQ(AT + "Error: Missing operand\n", assemble_line("here org", 1).err);
  EXPECT_EQ(0x40, find_symbol(run(), "here").value);
  run().emitter.pc = 0x40;
  const Encoded items = assemble_line(" fcb 1,,2", 1);
  EXPECT_EQ(std::vector<uint8_t>({0x01, 0x00, 0x02}), items.bytes);
  EXPECT_EQ("", items.err);
  EXPECT_EQ("", assemble_line(" fcc", 1).err);
  EXPECT_EQ(0x43, run().emitter.pc);
}

TEST_F(DirectiveTest, EquWithoutLabelDefinesNothing) {
  run().emitter.pc = 0x40;
  const Encoded e = assemble_line(" equ 5", 1);
  EXPECT_EQ(AT + "Error: EQU requires label\n", e.err);
  EXPECT_TRUE(run().symbols.empty());
  EXPECT_EQ(0x40, run().emitter.pc);
  EXPECT_EQ(1, run().listing.address_shown);
}

// Which directive lines show the address column in the listing: every one that lays out
// data, moves the location counter or guards and names the patch; not opt, page or the no-ops.
TEST_F(DirectiveTest, AddressColumnForcedByAllButOptPageAndNoOps) {
  const struct {
    const char* line;
    int force;
  } cases[] = {
      // clang-format off
      {" fcb 1",          1}, {" fdb 1",          1}, {" fcc /a/",        1},
      {" rmb 0",          1}, {" org $10",        1}, {"e equ 1",         1},
      {" zmb 0",          1}, {" fill 0,0",       1}, {" crc 0",          1},
      {" length 0",       1}, {" name \"n\"",     1}, {" basename \"n\"", 1},
      {" patch \"p\"",    1}, {" opt l",          0}, {" page",           0},
      {" end",            0}, {" spc",            0}, {" ttl t",          0},
      // clang-format on
  };
  for (const auto& c : cases) {
    reset_run();
    run().options.quiet = 1;
    assemble_line(c.line, 2);
    EXPECT_EQ(c.force, run().listing.address_shown) << c.line;
  }
}

TEST_F(DirectiveTest, UnknownCodeIsFatal) {
  for (const int code : {99, -1}) {
    try {
      directive(code, "");
      ADD_FAILURE() << "no fatal error for code " << code;
    } catch (const FatalError& failure) {
      testing::internal::GetCapturedStderr();
      EXPECT_STREQ("Pseudo error", failure.what()) << code;
    }
  }
}

struct OptCase {
  const char* operand;
  bool Options::*flag;
  int value;         // the flag after the line; it starts as the opposite
  const char* left;  // the operand text left for the trailing-text check
};

const OptCase kOptCases[] = {
    // clang-format off
    // operand         flag     value  left
    {"l",           &Options::listing,   1, ""},
    {"L",           &Options::listing,   1, ""},
    {"nol",         &Options::listing,   0, ""},
    {"NOL",         &Options::listing,   0, ""},
    {"c",           &Options::cycles,    1, ""},
    {"noc",         &Options::cycles,    0, ""},
    {"contc",       &Options::cycles,    1, ""},
    {"s",           &Options::symbols,   1, ""},
    {"cre",         &Options::xref,      1, ""},
    {"bin",         &Options::raw_bytes, 1, ""},
    {"s19",         &Options::srecords,  1, ""},
    {"l,s",         &Options::listing,   1, ",s"},
    {"s ; symbols", &Options::symbols,   1, " ; symbols"},
    {"c\tx",        &Options::cycles,    1, "\tx"},
    {"bin+1",       &Options::raw_bytes, 1, "+1"},
    {"cre]",        &Options::xref,      1, "]"},
    {"l*",          &Options::listing,   1, "*"},
    // clang-format on
};

TEST_F(DirectiveTest, OptSetsOneFlagAndLeavesTheRest) {
  for (const OptCase& c : kOptCases) {
    clear_flags();
    run().options.*c.flag = !c.value;
    std::vector<int> expected = flags();
    const std::size_t index = static_cast<std::size_t>(c.flag == &Options::listing     ? 0
                                                       : c.flag == &Options::cycles    ? 1
                                                       : c.flag == &Options::symbols   ? 2
                                                       : c.flag == &Options::xref      ? 3
                                                       : c.flag == &Options::raw_bytes ? 4
                                                                                       : 5);
    expected[index] = c.value;
    EXPECT_EQ("", directive(DIR_OPT, c.operand)) << c.operand;
    EXPECT_EQ(expected, flags()) << c.operand;
    EXPECT_STREQ(c.left, left_) << c.operand;
    EXPECT_EQ(0, run().listing.address_shown) << c.operand;
  }
}

TEST_F(DirectiveTest, OptWithoutKnownKeywordIsAnError) {
  for (const char* operand : {"xyz", "nolist", "sym", "s1", "", " l"}) {
    clear_flags();
    EXPECT_EQ(AT + "Error: Unrecognized OPT " + operand + "\n", directive(DIR_OPT, operand))
        << '"' << operand << '"';
    EXPECT_EQ(std::vector<int>(6, 0), flags()) << operand;
  }
}

struct TrailingCase {
  const char* line;
  std::string err;  // pass 2, trailing-text check on
};

// Directives that do not read their operand, or stop inside it, leave the rest to the check.
const TrailingCase kTrailingCases[] = {
    // clang-format off
    {" opt l,s",          "<<<,s>>>\n" + TRAILING_WARNING},
    {" opt l ; listing",  ""},
    {" ttl My title",     "<<<My title>>>\n" + TRAILING_WARNING},
    {" ttl ; My title",   ""},
    {" spc 2",            "<<<2>>>\n" + TRAILING_WARNING},
    {" end $100 start",   "<<<start>>>\n" + TRAILING_WARNING},
    {" end",              ""},
    {" page 3",           "<<<3>>>\n" + TRAILING_WARNING},
    {" fcb 1,2 ; data",   ""},
    {" fcb 1 2",          "<<<2>>>\n" + TRAILING_WARNING},
    {" fcc /ab/ x",       "<<<x>>>\n" + TRAILING_WARNING},
    {" fill 0,2 ; pad",   ""},
    // clang-format on
};

TEST_F(DirectiveTest, TrailingTextAfterWhatTheDirectiveRead) {
  for (const TrailingCase& c : kTrailingCases) {
    reset_run();
    EXPECT_EQ(c.err, assemble_line(c.line, 2).err) << c.line;
  }
}

TEST_F(DirectiveTest, LinesAfterEndAreAssembled) {
  const RunResult r = run_patch(" org $20\n end\n fcb 7\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(64u, image.size());
  EXPECT_EQ('\x07', image[0x20]);
}

TEST_F(DirectiveTest, OrgAndRmbEndThePendingRecord) {
  const RunResult r =
      run_patch(" org $20\n fcb 1\n rmb 2\n fcb 2\n org $30\n org $10\n fdb 3\n", {"-q", "-S"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(
      "S104002001DA\n"
      "S104002302D6\n"
      "S10500100003E7\n"
      "S9030000FC\n",
      read_file("rom.s19.tmp"));
}

// A count that names a later symbol is 0 in pass 1, so what follows moves in pass 2.
TEST_F(DirectiveTest, CountFromLaterSymbolIsAPhasingError) {
  const RunResult r = run_patch(" org $20\n zmb size\nafter fcb 1\nsize equ 2\n", {"-q"});
  EXPECT_EQ("\"patch.asm\", Line 3: Error: Phasing Error\n", r.err);
  EXPECT_NE(0, r.status);
}

TEST_F(DirectiveTest, PageHeadersReplaceThePageLines) {
  const RunResult r = run_patch("* first\n page\n fcb 1\n pag\n", {"-q", "-l"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ("0001                         * first\n"
            "\fpatch.asm " + PAGE_GAP + "page   2\n"
            "0003 0000 01                  fcb 1\n"
            "\fpatch.asm " + PAGE_GAP + "page   3\n",
            read_file("rom.lst"));
  // clang-format on
}

TEST_F(DirectiveTest, PagesAreNumberedAcrossFiles) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " page\n");
  write_file("second_file.asm", " page\n page\n");
  const RunResult r = run_tool({"-q", "-l", "rom.vec", "a.asm", "second_file.asm"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // Names shorter than ten characters are padded to ten; longer ones are written whole.
  // clang-format off
  EXPECT_EQ("\fa.asm     " + PAGE_GAP + "page   2\n"
            "\fsecond_file.asm" + PAGE_GAP + "page   3\n"
            "\fsecond_file.asm" + PAGE_GAP + "page   4\n",
            read_file("rom.lst"));
  // clang-format on
}

TEST_F(DirectiveTest, NoPageHeaderWithoutListing) {
  const RunResult r = run_patch(" page\n page\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_FALSE(file_exists("rom.lst"));
  EXPECT_EQ(2, run().listing.next_page);
}

// The listing is off when pass 1 ends, so no file is opened between the passes; the opt l
// of pass 2 opens it, and its own line is the first one listed.
TEST_F(DirectiveTest, ListingSwitchedOnInPassTwoOpensTheFile) {
  const RunResult r = run_patch(" opt l\n page\n fcb 1\n opt nol\n fcb 2\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ("0001                          opt l\n"
            "\fpatch.asm " + PAGE_GAP + "page   2\n"
            "0003 0000 01                  fcb 1\n",
            read_file("rom.lst"));
  // clang-format on
}

// Flags are not reset between the passes: an opt l anywhere in pass 1 lists all of pass 2.
TEST_F(DirectiveTest, OptLInPassOneListsPassTwoFromItsFirstLine) {
  const RunResult r = run_patch(" fcb 1\n opt l\n", {"-q"});
  EXPECT_EQ(0, r.status);
  // clang-format off
  EXPECT_EQ("0001 0000 01                  fcb 1\n"
            "0002                          opt l\n",
            read_file("rom.lst"));
  // clang-format on
}

}  // namespace
