// output/emitter_test.cpp: bytes into the image (growth, wrap-around), the bytes collected in
// pass 2, the S1 and S9 records and the raw-byte file.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/change_map.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class EmitterTest : public AsmTest {
 protected:
  void TearDown() override {
    close(Objfil);
    close(Binfil);
    AsmTest::TearDown();
  }

  static void close(FILE*& stream) {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
  }

  // Everything written to stream so far.
  static std::string contents(FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  // Pass 2 with the S-record and raw-byte files open; records start at pc.
  static void start_pass_two(int32_t pc, int oflag = 1, int bflag = 1) {
    Pass = 2;
    g_options.srecords = oflag;
    g_options.raw_bytes = bflag;
    Objfil = std::tmpfile();
    Binfil = std::tmpfile();
    Pc = pc;
    f_record();  // nothing pending: the next record starts at pc
  }

  static void emit_run(int count, int first_value = 0) {
    for (int i = 0; i < count; ++i) emit(first_value + i);
  }
};

TEST_F(EmitterTest, StoresTheLowByteAtPcAndAdvances) {
  Pass = 1;
  Image_length = 0x100;
  Pc = 0x10;
  emit(0x1AB);
  EXPECT_EQ(0xAB, mem[0x10]);
  EXPECT_EQ(0x11, Pc);
  EXPECT_EQ(0x100, Image_length);
  EXPECT_EQ(0, P_total);
  EXPECT_EQ(0, E_total);
}

TEST_F(EmitterTest, ImageGrowsToCoverTheByteWritten) {
  struct Case {
    const char* what;
    int32_t pc;
    int32_t size_after;
  };
  const Case cases[] = {
      // clang-format off
      {"below the end",      63,      64},
      {"at the end",         64,      65},
      {"far beyond the end", 0x1000,  0x1001},
      {"last address",       0xFFFF,  0x10000},
      {"past 0xFFFF",        0x10000, 64},      // lands in mem[0]
      // clang-format on
  };
  for (const Case& c : cases) {
    Image_length = 64;
    Pc = c.pc;
    emit(0x42);
    EXPECT_EQ(c.size_after, Image_length) << c.what;
    EXPECT_EQ(0x42, mem[c.pc & 0xFFFF]) << c.what;
  }
  EXPECT_EQ(ERASED_BYTE, mem[0x0FFF]);
}

TEST_F(EmitterTest, PcBeyondTheImageWrapsInTheImageButKeepsCounting) {
  Pc = 0xFFFF;
  emit(1);
  emit(2);
  EXPECT_EQ(1, mem[0xFFFF]);
  EXPECT_EQ(2, mem[0]);
  EXPECT_EQ(0x10001, Pc);
  Pc = -1;
  emit(3);
  EXPECT_EQ(3, mem[0xFFFF]);
  EXPECT_EQ(0, Pc);
  Pc = INT32_MAX;
  emit(4);
  EXPECT_EQ(4, mem[0xFFFF]);
  EXPECT_EQ(INT32_MIN, Pc);
}

// A byte stored outside $0000-$FFFF is an error in pass 2, once per statement; the byte itself
// still lands at the low 16 bits, so records and listing are unchanged.
TEST_F(EmitterTest, StoreOutsideTheAddressSpaceIsAnErrorInPassTwo) {
  struct Case {
    const char* line;
    int32_t pc;
    int errors;
  };
  const Case cases[] = {
      // clang-format off
      // line               pc        errors
      {" fdb $1234",        0xFFFE,   0},
      {" fdb $1234",        0xFFFF,   1},
      {" fcb 1,2,3,4",      0xFFFF,   1},
      {" fcb 1",            0x10000,  1},
      {" fcb 1",            -1,       1},
      {" rmb $20",          0xFFF0,   0},
      {" nop",              0x10000,  1},
      // clang-format on
  };
  for (const Case& c : cases) {
    for (const int pass : {1, 2}) {
      reset_diagnostics();
      Pc = c.pc;
      const Encoded e = assemble_line(c.line, pass);
      const int expected = pass == 2 ? c.errors : 0;
      EXPECT_EQ(expected, error_count()) << c.line << " at " << c.pc << " pass " << pass;
      EXPECT_EQ(expected ? "\"test.asm\", Line 1: Error: Address outside $0000-$FFFF\n" : "", e.err)
          << c.line << " at " << c.pc << " pass " << pass;
    }
  }
}

TEST_F(EmitterTest, EwordEmitsHighByteFirstAndDropsHigherBits) {
  Pc = 0x20;
  eword(0x12345);
  EXPECT_EQ(0x23, mem[0x20]);
  EXPECT_EQ(0x45, mem[0x21]);
  EXPECT_EQ(0x22, Pc);
  eword(-2);
  EXPECT_EQ(0xFF, mem[0x22]);
  EXPECT_EQ(0xFE, mem[0x23]);
}

TEST_F(EmitterTest, DebugTraceShowsTheValueAsPassed) {
  g_options.debug = 1;
  Pc = 0x10;
  testing::internal::CaptureStderr();
  emit(0x1AB);
  emit(5);
  Pc = 0xC000;
  emit(0xFF);
  EXPECT_EQ("1ab @   10\n 5 @   11\nff @ c000\n", testing::internal::GetCapturedStderr());
}

TEST_F(EmitterTest, PassTwoCollectsTheValuesUnchanged) {
  start_pass_two(0);
  emit(0x1AB);
  emit(-1);
  EXPECT_EQ(2, P_total);
  EXPECT_EQ(0x1AB, P_bytes[0]);
  EXPECT_EQ(-1, P_bytes[1]);
  EXPECT_EQ(2, E_total);
  EXPECT_EQ(0x1AB, E_bytes[0]);
}

// Bytes 86 01 at C000: count 05, sum 05+C0+00+86+01 = 14C, complement of 4C is B3.
TEST_F(EmitterTest, RecordOfTwoBytes) {
  start_pass_two(0xC000);
  emit(0x86);
  emit(0x01);
  f_record();
  EXPECT_EQ("S105C0008601B3\n", contents(Objfil));
  EXPECT_EQ("\x86\x01", contents(Binfil));
  EXPECT_EQ(0, E_total);
  EXPECT_EQ(0xC002, E_pc);
}

TEST_F(EmitterTest, ThirtySecondByteFlushesAFullRecord) {
  start_pass_two(0x1000);
  emit_run(E_BYTES_MAX - 1, 0xA0);
  EXPECT_EQ("", contents(Objfil));
  EXPECT_EQ(E_BYTES_MAX - 1, E_total);
  emit(0xA0 + E_BYTES_MAX - 1);
  EXPECT_EQ(0, E_total);
  EXPECT_EQ("S1231000A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFDC\n",
            contents(Objfil));
  emit(0x7E);  // the 33rd byte starts a record one past the 32nd
  f_record();
  EXPECT_EQ(
      "S1231000A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFDC\n"
      "S10410207E4D\n",
      contents(Objfil));
  EXPECT_EQ(33u, contents(Binfil).size());
}

TEST_F(EmitterTest, FlushWithNothingPendingOnlyMovesTheRecordStart) {
  start_pass_two(0x10);
  Pc = 0x2000;
  f_record();
  EXPECT_EQ(0x2000, E_pc);
  EXPECT_EQ("", contents(Objfil));
  EXPECT_EQ("", contents(Binfil));
  emit(0x39);
  f_record();
  EXPECT_EQ("S104200039A2\n", contents(Objfil));
}

// A record carries the low 16 bits of its address.
TEST_F(EmitterTest, RecordPastTheImageEndCarriesAddressZero) {
  start_pass_two(0x10000);
  emit(0x12);
  f_record();
  EXPECT_EQ(
      "S1040000"
      "12"
      "E9\n",
      contents(Objfil));
  EXPECT_EQ(0x12, mem[0]);
}

TEST_F(EmitterTest, RawFileHoldsLowBytesWithoutGaps) {
  start_pass_two(0x100);
  emit(0x1FF);
  emit(0x00);
  f_record();
  Pc = 0x8000;  // as org would move it
  f_record();
  emit(0x7F);
  f_record();
  EXPECT_EQ(std::string("\xFF\x00\x7F", 3), contents(Binfil));
}

TEST_F(EmitterTest, OnlyTheSelectedFilesAreWritten) {
  struct Case {
    int oflag;
    int bflag;
    const char* records;
    const char* raw;
  };
  const Case cases[] = {
      // clang-format off
      // oflag bflag records         raw
      {1,     0,   "S1040040417A\n", ""},
      {0,     1,   "",                "A"},
      {0,     0,   "",                ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    start_pass_two(0x40, c.oflag, c.bflag);
    emit('A');
    f_record();
    EXPECT_EQ(c.records, contents(Objfil)) << c.oflag << c.bflag;
    EXPECT_EQ(c.raw, contents(Binfil)) << c.oflag << c.bflag;
    EXPECT_EQ(0, E_total) << c.oflag << c.bflag;
    close(Objfil);
    close(Binfil);
  }
}

TEST_F(EmitterTest, PassOneWritesNoRecord) {
  start_pass_two(0x40);
  Pass = 1;
  E_pc = 0x1234;
  emit_run(40);
  f_record();
  EXPECT_EQ(0, E_total);
  EXPECT_EQ(0x1234, E_pc);
  EXPECT_EQ("", contents(Objfil));
  EXPECT_EQ("", contents(Binfil));
  EXPECT_EQ(39, mem[0x40 + 39]);
}

TEST_F(EmitterTest, ListingKeepsTheFirst64BytesOfALine) {
  start_pass_two(0);
  emit_run(P_BYTES_MAX + 6);
  EXPECT_EQ(P_BYTES_MAX, P_total);
  EXPECT_EQ(P_BYTES_MAX - 1, P_bytes[P_BYTES_MAX - 1]);
  f_record();
  EXPECT_EQ(static_cast<std::size_t>(P_BYTES_MAX + 6), contents(Binfil).size());
  EXPECT_EQ(P_BYTES_MAX + 5, mem[P_BYTES_MAX + 5]);
}

TEST_F(EmitterTest, HexDigitsAreUpperCaseFromTheLowByte) {
  Objfil = std::tmpfile();
  for (int32_t value : {0x00, 0x0A, 0xAB, 0x1FF, -1, 0x12345}) hexout(value);
  EXPECT_EQ("000AABFFFF45", contents(Objfil));
}

TEST_F(EmitterTest, TerminatorRecord) {
  Objfil = std::tmpfile();
  write_s9();
  EXPECT_EQ("S9030000FC\n", contents(Objfil));
  close(Objfil);
  write_s9();  // no S-record file: nothing to write to
}

// Whole runs: the records end every file and the S9 line ends the S-record file.
TEST_F(EmitterTest, RunWritesRecordsPerFileAndTheTerminator) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " org $c000\n lda #1\n");
  write_file("b.asm", " nop\n");
  const RunResult r = run_tool({"-q", "-S", "-b", "rom.vec", "a.asm", "b.asm"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "S105C0008601B3\n"
      "S104C0021227\n"
      "S9030000FC\n",
      read_file("rom.s19.tmp"));
  EXPECT_EQ("\x86\x01\x12", read_file("rom.bin.tmp"));
}

TEST_F(EmitterTest, RunWithNothingEmittedHasOnlyTheTerminator) {
  const RunResult r = run_patch("* nothing\n", {"-q", "-S", "-b"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("S9030000FC\n", read_file("rom.s19.tmp"));
  EXPECT_EQ("", read_file("rom.bin.tmp"));
}

// The three counters are independent: switching keeps the one left and resumes the one chosen;
// a new pass starts in code with every counter at 0.
TEST_F(EmitterTest, EachSegmentKeepsItsOwnCounter) {
  Pass = 1;
  Pc = 0x100;
  switch_segment(Segment::data);
  EXPECT_EQ(0, Pc);
  Pc = 0x20;
  switch_segment(Segment::bss);
  EXPECT_EQ(0, Pc);
  emit_run(3);
  switch_segment(Segment::code);
  EXPECT_EQ(0x100, Pc);
  switch_segment(Segment::bss);
  EXPECT_EQ(3, Pc);
  EXPECT_TRUE(In_bss);
  switch_segment(Segment::data);
  EXPECT_EQ(0x20, Pc);
  EXPECT_FALSE(In_bss);
  start_emitter_pass();
  EXPECT_EQ(Segment::code, Current_segment);
  EXPECT_FALSE(In_bss);
  for (const Segment s : {Segment::data, Segment::bss, Segment::code}) {
    switch_segment(s);
    EXPECT_EQ(0, Pc) << static_cast<int>(s);
  }
}

// In bss a byte only moves the counter, in either pass: nothing reaches the image, its length,
// the listed bytes, the records, the raw bytes or the change map. Switching ends the pending
// record, so code continues in a record of its own.
TEST_F(EmitterTest, BssStoresNothingAndSwitchingEndsTheRecord) {
  Image_length = 64;
  Pass = 1;
  switch_segment(Segment::bss);
  Pc = 0x10;
  emit_run(2, 0x55);
  EXPECT_EQ(0x12, Pc);
  EXPECT_EQ(ERASED_BYTE, mem[0x10]);
  start_emitter_pass();
  g_options.change_map = 1;
  start_pass_two(0x20);
  emit_run(2, 0xA0);
  switch_segment(Segment::bss);
  Pc = 0x30;
  emit_run(40, 0x55);
  EXPECT_EQ(0x58, Pc);
  EXPECT_EQ(2, P_total);
  EXPECT_EQ(0, E_total);
  switch_segment(Segment::code);
  emit(0xA2);
  f_record();
  EXPECT_EQ(64, Image_length);
  EXPECT_EQ(ERASED_BYTE, mem[0x30]);
  EXPECT_EQ(ERASED_BYTE, mem[0x57]);
  ASSERT_EQ(static_cast<std::size_t>(IMAGE_SIZE), Store_log.by_address.size());
  EXPECT_NE(0u, Store_log.by_address[0x20].first);
  EXPECT_EQ(0u, Store_log.by_address[0x30].first);
  EXPECT_EQ("S1050020A0A199\nS1040022A237\n", contents(Objfil));
  EXPECT_EQ("\xA0\xA1\xA2", contents(Binfil));
}

}  // namespace
