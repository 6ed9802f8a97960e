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
  // The streams are tmpfiles opened by start_pass_two or by a test itself. Closing them here,
  // before AsmTest's teardown, releases them even when an assertion ended the test early.
  void TearDown() override {
    close(run().files.srecords);
    close(run().files.raw_bytes);
    AsmTest::TearDown();
  }

  // Takes the pointer by reference and nulls it, so a stream a test already closed is skipped by
  // later calls, including TearDown's.
  static void close(FILE*& stream) {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
  }

  // Everything written to stream so far.
  static std::string contents(FILE* stream) {
    std::fflush(stream);
    // Reading to EOF leaves the position at the end, so bytes emitted after a call are appended. A
    // later call then returns the earlier text followed by them, as the 33rd-byte test relies on.
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  // Pass 2 with the S-record and raw-byte files open; records start at pc.
  void start_pass_two(int32_t pc, int oflag = 1, int bflag = 1) {
    run().pass = 2;
    run().options.srecords = oflag;
    run().options.raw_bytes = bflag;
    run().files.srecords = std::tmpfile();
    run().files.raw_bytes = std::tmpfile();
    run().emitter.pc = pc;
    // With no bytes pending, flush_record only moves the record's start address to pc, so the
    // first record begins there.
    flush_record(run());  // nothing pending: the next record starts at pc
  }

  void emit_run(int count, int first_value = 0) {
    // Emits consecutive values: emit_run(3) emits 0, 1, 2, and emit_run(2, 0xA0) emits A0, A1.
    for (int i = 0; i < count; ++i) emit(run(), first_value + i);
  }
};

TEST_F(EmitterTest, StoresTheLowByteAtPcAndAdvances) {
  run().pass = 1;
  run().image.length = 0x100;
  run().emitter.pc = 0x10;
  // Only the low byte AB lands. Pass 1 collects nothing for the listing or the records, and 0x10
  // lies inside the 0x100-byte image, so the length stays.
  emit(run(), 0x1AB);
  EXPECT_EQ(0xAB, run().image.bytes[0x10]);
  EXPECT_EQ(0x11, run().emitter.pc);
  EXPECT_EQ(0x100, run().image.length);
  EXPECT_EQ(0, run().emitter.listed.count);
  EXPECT_EQ(0, run().emitter.record.count);
}

TEST_F(EmitterTest, ImageGrowsToCoverTheByteWritten) {
  struct Case {
    const char* what;
    int32_t pc;
    int32_t size_after;
  };
  // The length becomes (pc & 0xFFFF) + 1 when that is past the end: 0x1000 gives 0x1001. 0x10000
  // masks to 0 and leaves the length at 64.
  const Case cases[] = {
      // clang-format off
      {"below the end",      63,      64},
      {"at the end",         64,      65},
      {"far beyond the end", 0x1000,  0x1001},
      {"last address",       0xFFFF,  0x10000},
      {"past 0xFFFF",        0x10000, 64},      // lands in image byte 0
      // clang-format on
  };
  for (const Case& c : cases) {
    // Only the length is reset for each case; the bytes of earlier cases stay in the image.
    run().image.length = 64;
    run().emitter.pc = c.pc;
    emit(run(), 0x42);
    EXPECT_EQ(c.size_after, run().image.length) << c.what;
    EXPECT_EQ(0x42, run().image.bytes[c.pc & 0xFFFF]) << c.what;
  }
  // Growing the image to 0x1001 leaves the skipped byte just below 0x1000 erased.
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x0FFF]);
}

TEST_F(EmitterTest, PcBeyondTheImageWrapsInTheImageButKeepsCounting) {
  // The image index is pc & 0xFFFF, but the counter itself is not masked. 0xFFFF and then 0x10000
  // store at FFFF and 0, and the counter reaches 0x10001. -1 also indexes FFFF and steps to 0, and
  // INT32_MAX steps around to INT32_MIN.
  run().emitter.pc = 0xFFFF;
  emit(run(), 1);
  emit(run(), 2);
  EXPECT_EQ(1, run().image.bytes[0xFFFF]);
  EXPECT_EQ(2, run().image.bytes[0]);
  EXPECT_EQ(0x10001, run().emitter.pc);
  run().emitter.pc = -1;
  emit(run(), 3);
  EXPECT_EQ(3, run().image.bytes[0xFFFF]);
  EXPECT_EQ(0, run().emitter.pc);
  run().emitter.pc = INT32_MAX;
  emit(run(), 4);
  EXPECT_EQ(4, run().image.bytes[0xFFFF]);
  EXPECT_EQ(INT32_MIN, run().emitter.pc);
}

// A byte stored outside $0000-$FFFF is an error in pass 2, once per statement; the byte itself
// still lands at the low 16 bits, so records and listing are unchanged.
TEST_F(EmitterTest, StoreOutsideTheAddressSpaceIsAnErrorInPassTwo) {
  struct Case {
    const char* line;
    int32_t pc;
    int errors;
  };
  // fdb at FFFE stays inside, while at FFFF its second byte falls at 0x10000. Four bytes from FFFF
  // still give one error, and rmb reaching past FFFF gives none because it stores nothing.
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
      // Errors are cleared before each line and pass, so each expectation counts only that line's
      // errors.
      forget_errors();
      run().emitter.pc = c.pc;
      const Encoded e = assemble_line(c.line, pass);
      // Pass 1 never reports the error, whatever the address.
      const int expected = pass == 2 ? c.errors : 0;
      EXPECT_EQ(expected, error_count(run())) << c.line << " at " << c.pc << " pass " << pass;
      EXPECT_EQ(expected ? "\"test.asm\", Line 1: Error: Address outside $0000-$FFFF\n" : "", e.err)
          << c.line << " at " << c.pc << " pass " << pass;
    }
  }
}

TEST_F(EmitterTest, EwordEmitsHighByteFirstAndDropsHigherBits) {
  run().emitter.pc = 0x20;
  // The high byte goes first and bits above 16 are dropped: 0x12345 gives 23 then 45, and -2 gives
  // FF FE.
  emit_word(run(), 0x12345);
  EXPECT_EQ(0x23, run().image.bytes[0x20]);
  EXPECT_EQ(0x45, run().image.bytes[0x21]);
  EXPECT_EQ(0x22, run().emitter.pc);
  emit_word(run(), -2);
  EXPECT_EQ(0xFF, run().image.bytes[0x22]);
  EXPECT_EQ(0xFE, run().image.bytes[0x23]);
}

TEST_F(EmitterTest, DebugTraceShowsTheValueAsPassed) {
  run().options.debug = 1;
  run().emitter.pc = 0x10;
  testing::internal::CaptureStderr();
  emit(run(), 0x1AB);
  emit(run(), 5);
  run().emitter.pc = 0xC000;
  emit(run(), 0xFF);
  // The trace shows the value in lower-case hex as passed, padded to two places, then the counter
  // padded to four. 0x1AB shows as 1ab, not the AB that is stored.
  EXPECT_EQ("1ab @   10\n 5 @   11\nff @ c000\n", testing::internal::GetCapturedStderr());
}

TEST_F(EmitterTest, PassTwoCollectsTheValuesUnchanged) {
  start_pass_two(0);
  // The listing and the record keep the int as passed, -1 included; only writing reduces it to its
  // low byte.
  emit(run(), 0x1AB);
  emit(run(), -1);
  EXPECT_EQ(2, run().emitter.listed.count);
  EXPECT_EQ(0x1AB, run().emitter.listed.bytes[0]);
  EXPECT_EQ(-1, run().emitter.listed.bytes[1]);
  EXPECT_EQ(2, run().emitter.record.count);
  EXPECT_EQ(0x1AB, run().emitter.record.bytes[0]);
}

// Bytes 86 01 at C000: count 05, sum 05+C0+00+86+01 = 14C, complement of 4C is B3.
TEST_F(EmitterTest, RecordOfTwoBytes) {
  start_pass_two(0xC000);
  emit(run(), 0x86);
  emit(run(), 0x01);
  flush_record(run());
  EXPECT_EQ("S105C0008601B3\n", contents(run().files.srecords));
  EXPECT_EQ("\x86\x01", contents(run().files.raw_bytes));
  EXPECT_EQ(0, run().emitter.record.count);
  // The record start moves past the two bytes written, ready for the next record.
  EXPECT_EQ(0xC002, run().emitter.record.address);
}

TEST_F(EmitterTest, ThirtySecondByteFlushesAFullRecord) {
  start_pass_two(0x1000);
  // RECORD_BYTES_MAX - 1 bytes stay pending with nothing written. The next byte fills the record,
  // which is flushed at once. Its count 23 is the 32 data bytes plus two address bytes and the
  // checksum.
  emit_run(RECORD_BYTES_MAX - 1, 0xA0);
  EXPECT_EQ("", contents(run().files.srecords));
  EXPECT_EQ(RECORD_BYTES_MAX - 1, run().emitter.record.count);
  emit(run(), 0xA0 + RECORD_BYTES_MAX - 1);
  EXPECT_EQ(0, run().emitter.record.count);
  EXPECT_EQ("S1231000A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFDC\n",
            contents(run().files.srecords));
  emit(run(), 0x7E);  // the 33rd byte starts a record one past the 32nd
  flush_record(run());
  EXPECT_EQ(
      "S1231000A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFDC\n"
      "S10410207E4D\n",
      contents(run().files.srecords));
  // The raw file gets all 33 bytes, however they were split into records.
  EXPECT_EQ(33u, contents(run().files.raw_bytes).size());
}

TEST_F(EmitterTest, FlushWithNothingPendingOnlyMovesTheRecordStart) {
  start_pass_two(0x10);
  // Moving pc with nothing pending writes nothing; the flush just takes the new start, so the 39
  // below goes out at 2000.
  run().emitter.pc = 0x2000;
  flush_record(run());
  EXPECT_EQ(0x2000, run().emitter.record.address);
  EXPECT_EQ("", contents(run().files.srecords));
  EXPECT_EQ("", contents(run().files.raw_bytes));
  emit(run(), 0x39);
  flush_record(run());
  EXPECT_EQ("S104200039A2\n", contents(run().files.srecords));
}

// A record carries the low 16 bits of its address.
TEST_F(EmitterTest, RecordPastTheImageEndCarriesAddressZero) {
  start_pass_two(0x10000);
  emit(run(), 0x12);
  flush_record(run());
  // pc 0x10000 keeps only its low 16 bits, 0000. The checksum is the complement of 04+00+00+12 =
  // 16.
  EXPECT_EQ(
      "S1040000"
      "12"
      "E9\n",
      contents(run().files.srecords));
  EXPECT_EQ(0x12, run().image.bytes[0]);
}

TEST_F(EmitterTest, RawFileHoldsLowBytesWithoutGaps) {
  start_pass_two(0x100);
  emit(run(), 0x1FF);
  emit(run(), 0x00);
  flush_record(run());
  run().emitter.pc = 0x8000;  // as org would move it
  flush_record(run());
  emit(run(), 0x7F);
  flush_record(run());
  // 0x1FF contributes its low byte FF, and the jump to 8000 puts nothing between 00 and 7F.
  EXPECT_EQ(std::string("\xFF\x00\x7F", 3), contents(run().files.raw_bytes));
}

TEST_F(EmitterTest, OnlyTheSelectedFilesAreWritten) {
  struct Case {
    int oflag;
    int bflag;
    const char* records;
    const char* raw;
  };
  // 'A' is 41, so the record at 0040 sums 04+00+40+41 = 85, whose complement is 7A. Both files are
  // opened either way; a flag of 0 leaves its file empty, yet the pending count is still cleared.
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
    emit(run(), 'A');
    flush_record(run());
    EXPECT_EQ(c.records, contents(run().files.srecords)) << c.oflag << c.bflag;
    EXPECT_EQ(c.raw, contents(run().files.raw_bytes)) << c.oflag << c.bflag;
    EXPECT_EQ(0, run().emitter.record.count) << c.oflag << c.bflag;
    // Closed here because the next case's start_pass_two opens new streams over these pointers.
    close(run().files.srecords);
    close(run().files.raw_bytes);
  }
}

TEST_F(EmitterTest, PassOneWritesNoRecord) {
  start_pass_two(0x40);
  // Back in pass 1 after the files are set up, the image still gets the bytes. Nothing is
  // collected or written, and the flush leaves the start address at 1234.
  run().pass = 1;
  run().emitter.record.address = 0x1234;
  emit_run(40);
  flush_record(run());
  EXPECT_EQ(0, run().emitter.record.count);
  EXPECT_EQ(0x1234, run().emitter.record.address);
  EXPECT_EQ("", contents(run().files.srecords));
  EXPECT_EQ("", contents(run().files.raw_bytes));
  EXPECT_EQ(39, run().image.bytes[0x40 + 39]);
}

TEST_F(EmitterTest, ListingKeepsTheFirst64BytesOfALine) {
  start_pass_two(0);
  // Only the first LISTED_BYTES_MAX bytes are listed; the six beyond them still reach the image
  // and the raw file.
  emit_run(LISTED_BYTES_MAX + 6);
  EXPECT_EQ(LISTED_BYTES_MAX, run().emitter.listed.count);
  EXPECT_EQ(LISTED_BYTES_MAX - 1, run().emitter.listed.bytes[LISTED_BYTES_MAX - 1]);
  flush_record(run());
  EXPECT_EQ(static_cast<std::size_t>(LISTED_BYTES_MAX + 6), contents(run().files.raw_bytes).size());
  EXPECT_EQ(LISTED_BYTES_MAX + 5, run().image.bytes[LISTED_BYTES_MAX + 5]);
}

TEST_F(EmitterTest, HexDigitsAreUpperCaseFromTheLowByte) {
  run().files.srecords = std::tmpfile();
  // Each value gives two upper-case digits of its low byte: 0x1FF and -1 both give FF, and 0x12345
  // gives 45.
  for (int32_t value : {0x00, 0x0A, 0xAB, 0x1FF, -1, 0x12345}) write_srecord_hex(run(), value);
  EXPECT_EQ("000AABFFFF45", contents(run().files.srecords));
}

TEST_F(EmitterTest, TerminatorRecord) {
  run().files.srecords = std::tmpfile();
  write_s9(run());
  // The terminator has count 03, address 0000 and checksum FC, the complement of 03.
  EXPECT_EQ("S9030000FC\n", contents(run().files.srecords));
  close(run().files.srecords);
  // With the stream null, the call has to return without writing.
  write_s9(run());  // no S-record file: nothing to write to
}

// Whole runs: the records end every file and the S9 line ends the S-record file.
TEST_F(EmitterTest, RunWritesRecordsPerFileAndTheTerminator) {
  write_file("rom.vec", cart_rom(64));
  write_file("a.asm", " org $c000\n lda #1\n");
  write_file("b.asm", " nop\n");
  const RunResult r = run_tool({"-q", "-S", "-b", "rom.vec", "a.asm", "b.asm"});
  EXPECT_EQ(0, r.status);
  // Each file's bytes end in their own record. b.asm's nop goes on at C002 after a.asm's 86 01 but
  // is written separately, then the S9 line ends the file.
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
  run().pass = 1;
  run().emitter.pc = 0x100;
  // A segment entered for the first time starts at 0. The counter left behind is kept and comes
  // back on return, as code's 0x100 and data's 0x20 do.
  switch_segment(run(), Segment::data);
  EXPECT_EQ(0, run().emitter.pc);
  run().emitter.pc = 0x20;
  switch_segment(run(), Segment::bss);
  EXPECT_EQ(0, run().emitter.pc);
  emit_run(3);
  switch_segment(run(), Segment::code);
  EXPECT_EQ(0x100, run().emitter.pc);
  switch_segment(run(), Segment::bss);
  EXPECT_EQ(3, run().emitter.pc);
  EXPECT_TRUE(run().emitter.in_bss);
  switch_segment(run(), Segment::data);
  EXPECT_EQ(0x20, run().emitter.pc);
  EXPECT_FALSE(run().emitter.in_bss);
  // A new pass puts the segment back to code, clears in_bss and zeroes all three counters.
  start_emitter_pass(run(), 1);
  EXPECT_EQ(Segment::code, run().emitter.segment);
  EXPECT_FALSE(run().emitter.in_bss);
  for (const Segment s : {Segment::data, Segment::bss, Segment::code}) {
    switch_segment(run(), s);
    EXPECT_EQ(0, run().emitter.pc) << static_cast<int>(s);
  }
}

// In bss a byte only moves the counter, in either pass: nothing reaches the image, its length,
// the listed bytes, the records, the raw bytes or the change map. Switching ends the pending
// record, so code continues in a record of its own.
TEST_F(EmitterTest, BssStoresNothingAndSwitchingEndsTheRecord) {
  run().image.length = 64;
  run().pass = 1;
  switch_segment(run(), Segment::bss);
  run().emitter.pc = 0x10;
  emit_run(2, 0x55);
  EXPECT_EQ(0x12, run().emitter.pc);
  // In pass 1 the two bss bytes move the counter from 10 to 12, but the image byte stays erased.
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x10]);
  // Resets segments and counters before the pass-2 half; change_map is set so the store log
  // checked below is kept.
  start_emitter_pass(run(), 1);
  run().options.change_map = 1;
  start_pass_two(0x20);
  emit_run(2, 0xA0);
  switch_segment(run(), Segment::bss);
  run().emitter.pc = 0x30;
  // Forty bss bytes move the counter from 30 to 58. They add nothing to the two listed bytes or to
  // the pending record, which the switch to bss had already flushed.
  emit_run(40, 0x55);
  EXPECT_EQ(0x58, run().emitter.pc);
  EXPECT_EQ(2, run().emitter.listed.count);
  EXPECT_EQ(0, run().emitter.record.count);
  // Back in code the counter resumes at 22, so A2 starts a new record there. 05+00+20+A0+A1 = 166
  // gives checksum 99, and 04+00+22+A2 = C8 gives 37.
  switch_segment(run(), Segment::code);
  emit(run(), 0xA2);
  flush_record(run());
  EXPECT_EQ(64, run().image.length);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x30]);
  EXPECT_EQ(ERASED_BYTE, run().image.bytes[0x57]);
  ASSERT_EQ(static_cast<std::size_t>(IMAGE_SIZE), run().store_log.by_address.size());
  EXPECT_NE(0u, run().store_log.by_address[0x20].first);
  // Only the code store at 20 is in the log; the bss address 30 has no entry.
  EXPECT_EQ(0u, run().store_log.by_address[0x30].first);
  EXPECT_EQ("S1050020A0A199\nS1040022A237\n", contents(run().files.srecords));
  EXPECT_EQ("\xA0\xA1\xA2", contents(run().files.raw_bytes));
}

}  // namespace
