// directives/segments_test.cpp: code, data and bss, their three location counters, and the bss
// segment, where data directives only move the counter and an instruction is an error.
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "driver/run.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";

using SegmentTest = AsmTest;

// The counters as as09 keeps them: data and bss start at 0 like code, org moves only the current
// segment's counter, and switching back resumes each where it stopped. as09 (-n) gave the bytes
// 01 02 03 04 at $0000 and D1 D2 D3 at $0020, and the bss labels below.
TEST_F(SegmentTest, EachSegmentKeepsItsCounterAsInAs09) {
  const RunResult r = run_patch(
      " fcb 1,2\n data\n org $20\n fcb $d1\n bss\n fcb $b1\n code\n fcb 3\n data\n fcb $d2\n"
      " bss\n org $c880\nvar1 fcb $b2\nvar2 rmb 3\nvar3 fdb $1234\nvar4 fcc \"ab\"\n"
      "var5 zmb 2\nvar6 bsz 2\n code\nlab1 fcb 4\n data\nlab2 fcb $d3\n bss\nlab3 fcb 0\n",
      {"-q", "-S"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(64u, image.size());  // bss at $C880 stores nothing, so the image does not grow
  EXPECT_EQ("\x01\x02\x03\x04\x45", image.substr(0, 5));  // 'E': the rest of the header stays
  EXPECT_EQ("\xD1\xD2\xD3\x23", image.substr(0x20, 4));
  const struct {
    const char* name;
    int32_t value;
  } labels[] = {
      // clang-format off
      {"var1", 0xC880}, {"var2", 0xC881}, {"var3", 0xC884}, {"var4", 0xC886},
      {"var5", 0xC888}, {"var6", 0xC88A}, {"lab1", 0x0003}, {"lab2", 0x0022},
      {"lab3", 0xC88C},
      // clang-format on
  };
  for (const auto& label : labels)
    EXPECT_EQ(label.value, find_symbol(run(), label.name).value) << label.name;
  // Each switch ends the pending record.
  EXPECT_EQ(
      "S10500000102F7\n"
      "S1040020D10A\n"
      "S104000203F6\n"
      "S1040021D208\n"
      "S104000304F4\n"
      "S1040022D306\n"
      "S9030000FC\n",
      read_file("rom.s19.tmp"));
}

struct BssCase {
  const char* line;
  int32_t pc_after;        // the line starts at $C880 in bss
  const char* diagnostic;  // after the position prefix; empty when none
};

// In bss every directive that would store bytes only moves the counter by as many; its operand
// is still read and checked.
const BssCase kBssCases[] = {
    // clang-format off
    // line              pc after  diagnostic
    {" fcb 1,2,3",       0xC883,   ""},
    {" fcb 256",         0xC881,   "Warning: Value truncated"},
    {" fdb 1,2",         0xC884,   ""},
    {" fcc /abc/",       0xC883,   ""},
    {" fcc /ab",         0xC882,   "Error: Missing Delimiter"},
    {" rmb 5",           0xC885,   ""},
    {" zmb 4",           0xC884,   ""},
    {" bsz 2",           0xC882,   ""},
    {" zmb -1",          0xC880,   "Error: Negative count"},
    {" fill $aa,3",      0xC883,   ""},
    {" org $c900",       0xC900,   ""},
    // clang-format on
};

TEST_F(SegmentTest, BssDirectivesOnlyMoveTheCounter) {
  for (const BssCase& c : kBssCases) {
    for (const int pass : {1, 2}) {
      reset_run();
      switch_segment(run(), Segment::bss);
      run().emitter.pc = 0xC880;
      const int32_t length = run().image.length;
      const Encoded e = assemble_line(c.line, pass);
      EXPECT_EQ(c.pc_after, run().emitter.pc) << c.line;
      EXPECT_TRUE(e.bytes.empty() || pass == 1) << c.line;  // no listed bytes
      EXPECT_EQ(ERASED_BYTE, run().image.bytes[0xC880]) << c.line;
      EXPECT_EQ(ERASED_BYTE, run().image.bytes[0xC882]) << c.line;
      EXPECT_EQ(length, run().image.length) << c.line;
      const std::string expected =
          *c.diagnostic && (pass == 1 || c.diagnostic[0] == 'E') ? AT + c.diagnostic + "\n" : "";
      EXPECT_EQ(expected, e.err) << c.line << " pass " << pass;
    }
  }
}

// An instruction in bss encodes nothing and leaves the counter; its label still takes the bss
// counter.
TEST_F(SegmentTest, InstructionInBssIsAnError) {
  for (const char* line : {"lbl nop", "lbl lda #1", "lbl jsr [$1234]"}) {
    reset_run();
    switch_segment(run(), Segment::bss);
    run().emitter.pc = 0xC880;
    const Encoded e = assemble_line(line, 1);
    EXPECT_EQ(AT + "Error: Instruction in bss segment\n", e.err) << line;
    EXPECT_EQ(1, error_count(run())) << line;
    EXPECT_EQ(0xC880, run().emitter.pc) << line;
    EXPECT_EQ(0xC880, find_symbol(run(), "lbl").value) << line;
    EXPECT_EQ(ERASED_BYTE, run().image.bytes[0xC880]) << line;
  }
}

struct SwitchCase {
  const char* line;
  Segment segment;
  int32_t pc_after;  // code stands at $40, data at $20, bss at $C880 before the line
};

// A switch shows the address the chosen segment continues at, as org shows its new address;
// a label on the line names the location before the switch, as on org.
const SwitchCase kSwitchCases[] = {
    // clang-format off
    {"here code",  Segment::code, 0x40},
    {"here data",  Segment::data, 0x20},
    {"here bss",   Segment::bss,  0xC880},
    {"here DATA",  Segment::data, 0x20},
    // clang-format on
};

TEST_F(SegmentTest, SwitchShowsTheNewLocationAndLabelsTheOldOne) {
  for (const SwitchCase& c : kSwitchCases) {
    reset_run();
    switch_segment(run(), Segment::data);
    run().emitter.pc = 0x20;
    switch_segment(run(), Segment::bss);
    run().emitter.pc = 0xC880;
    switch_segment(run(), Segment::code);
    run().emitter.pc = 0x40;
    const Encoded e = assemble_line(c.line, 1);
    EXPECT_EQ("", e.err) << c.line;
    EXPECT_EQ(c.segment, run().emitter.segment) << c.line;
    EXPECT_EQ(c.pc_after, run().emitter.pc) << c.line;
    EXPECT_EQ(c.pc_after, run().statement.address) << c.line;
    EXPECT_TRUE(run().listing.address_shown) << c.line;
    EXPECT_EQ(0x40, find_symbol(run(), "here").value) << c.line;
  }
}

// A switch reads no operand: text after it is left for the trailing-text check.
TEST_F(SegmentTest, TextAfterASwitchIsTrailingText) {
  EXPECT_EQ("<<<$100>>>\n" + AT + "Warning: Comment does not start with comment symbol\n",
            assemble_line(" data $100", 2).err);
  EXPECT_EQ("", assemble_line(" bss ; variables", 2).err);
}

// data has its own counter from 0, so without an org it writes over the cartridge header.
TEST_F(SegmentTest, DataWithoutOrgStartsOverTheHeader) {
  const RunResult r = run_patch(" org $20\n fcb 1\n data\n fcc \"G\"\n code\n fcb 2\n", {"-q"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  const std::string image = read_file("-patched.vec");
  ASSERT_EQ(64u, image.size());
  EXPECT_EQ("G GCE", image.substr(0, 5));
  EXPECT_EQ("\x01\x02", image.substr(0x20, 2));
}

// Pass 2 starts in code at 0 again, whatever segment pass 1 ended in; so does the next run.
TEST_F(SegmentTest, EveryPassStartsInCodeAtZero) {
  const std::string source = " org $10\n fcb 1\n data\n org $30\n bss\n org $c800\nvar rmb 2\n";
  for (int repeat = 0; repeat < 2; ++repeat) {
    const RunResult r = run_patch(source + "last fcb 2\n", {"-q"});
    EXPECT_EQ(0, r.status) << repeat;
    EXPECT_EQ("", r.err) << repeat;
    EXPECT_EQ(0xC802, find_symbol(run(), "last").value) << repeat;
    EXPECT_EQ('\x01', read_file("-patched.vec")[0x10]) << repeat;
  }
}

// The listing shows the bss lines' addresses without bytes, and the switch lines' new addresses.
TEST_F(SegmentTest, ListingOfTheSegments) {
  const RunResult r =
      run_patch(" org $20\n fcb 1\n bss\n org $c880\nv fcb 2,3\n code\n fcb 4\n", {"-q", "-l"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.err);
  // clang-format off
  EXPECT_EQ("0001 0020                     org $20\n"
            "0002 0020 01                  fcb 1\n"
            "0003 0000                     bss\n"
            "0004 c880                     org $c880\n"
            "0005 c880                    v fcb 2,3\n"
            "0006 0021                     code\n"
            "0007 0021 04                  fcb 4\n",
            read_file("rom.lst"));
  // clang-format on
}

}  // namespace
