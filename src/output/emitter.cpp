// output/emitter.cpp: bytes into the image, S1 records and raw bytes.
// An S1 record: "S1", count (data + 3), 16-bit address, data, one's complement checksum.
#include "output/emitter.hpp"

#include <cstdio>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/change_map.hpp"
#include "run_state.hpp"

namespace {

constexpr char hexstr[] = "0123456789ABCDEF";
constexpr int S1_OVERHEAD = 3;  // two address bytes and the checksum byte
constexpr char S9_RECORD[] = "S9030000FC\n";

}  // namespace

void start_emitter_pass(OutputRun& run, int /*pass*/) {
  run.emitter.pc = 0;
  run.emitter.segment = Segment::code;
  // Every segment restarts at 0 each pass, so pass 2 sees the same counters pass 1 began with.
  for (int32_t& pc : run.emitter.segment_pc) pc = 0;
  run.emitter.in_bss = false;
  run.emitter.record.count = 0;
  run.emitter.listed.count = 0;
}

void move_location(OutputRun& run, int32_t pc) {
  run.emitter.pc = pc;
  flush_record(run);
}

void switch_segment(OutputRun& run, Segment segment) {
  // Saves the outgoing segment's counter before switching, so switching back to it resumes where
  // it stopped.
  run.emitter.segment_pc[static_cast<int>(run.emitter.segment)] = run.emitter.pc;
  run.emitter.segment = segment;
  run.emitter.in_bss = segment == Segment::bss;
  // move_location flushes the pending record, so bytes from two segments never share one S1
  // record, which has only one start address.
  move_location(run, run.emitter.segment_pc[static_cast<int>(segment)]);
}

void begin_statement_bytes(OutputRun& run) {
  run.emitter.address_reported = false;
  // open is -1 when no block is open, so this gives 0 then, and the block's index plus one
  // otherwise.
  run.placement.statement_block = run.placement.open + 1;
}

void clear_line_bytes(OutputRun& run) { run.emitter.listed.count = 0; }

[[gnu::noinline]] void report_address_outside(OutputRun& run) {
  // Set before the error so that only the first out-of-range byte of a statement is reported;
  // begin_statement_bytes clears it again.
  run.emitter.address_reported = true;
  error(run, "Address outside $0000-$FFFF");
}

[[gnu::noinline]] void note_final_store(OutputRun& run, uint32_t address) {
  note_store(run, address);
}

void emit_word(OutputRun& run, int32_t value) {
  // High byte first: $1234 emits $12, then $34.
  emit(run, (value >> 8) & 0xFF);
  emit(run, value & 0xFF);
}

void write_srecord_hex(OutputRun& run, int32_t value) {
  if (run.files.srecords == nullptr) return;
  std::fputc(hexstr[(value >> 4) & 0xF], run.files.srecords);
  std::fputc(hexstr[value & 0xF], run.files.srecords);
}

void write_raw_byte(OutputRun& run, int32_t value) {
  if (run.files.raw_bytes != nullptr) std::fputc(value & 0xFF, run.files.raw_bytes);
}

void flush_record(OutputRun& run) {
  if (run.pass == 1) return;
  // With nothing pending, this only moves the next record's start address to the current location
  // counter.
  if (run.emitter.record.count == 0) {
    run.emitter.record.address = run.emitter.pc;
    return;
  }
  // Counts the count byte and both address bytes, and the loop below adds each data byte: for 2
  // bytes at $1000 this starts at 5 + $10 + $00 = $15.
  uint32_t sum = static_cast<uint32_t>(run.emitter.record.count + S1_OVERHEAD) +
                 ((static_cast<uint32_t>(run.emitter.record.address) >> 8) & 0xFFu) +
                 (static_cast<uint32_t>(run.emitter.record.address) & 0xFFu);
  if (run.options.srecords) {
    if (run.files.srecords != nullptr) std::fputs("S1", run.files.srecords);
    write_srecord_hex(run, run.emitter.record.count + S1_OVERHEAD);
    write_srecord_hex(run, run.emitter.record.address >> 8);
    write_srecord_hex(run, run.emitter.record.address & 0xFF);
  }
  // Neither file wanted: the record is only dropped.
  if (run.options.srecords || run.options.raw_bytes) {
    for (int32_t i = 0; i < run.emitter.record.count; ++i) {
      if (run.options.srecords) write_srecord_hex(run, run.emitter.record.bytes[i]);
      if (run.options.raw_bytes) write_raw_byte(run, run.emitter.record.bytes[i]);
      sum += static_cast<uint32_t>(run.emitter.record.bytes[i]) & 0xFFu;
    }
  }
  if (run.options.srecords) {
    // One's complement of the sum's low byte: a sum of $115 writes $EA.
    write_srecord_hex(run, static_cast<int32_t>(~sum & 0xFFu));
    if (run.files.srecords != nullptr) std::fputc('\n', run.files.srecords);
  }
  // After a flush from emit() at 32 bytes, pc is one past the last byte, so the next record
  // continues right after it.
  run.emitter.record.address = run.emitter.pc;
  run.emitter.record.count = 0;
}

void write_s9(OutputRun& run) {
  if (run.files.srecords != nullptr) std::fputs(S9_RECORD, run.files.srecords);
}
