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

void start_emitter_pass(int /*pass*/) {
  output_run().emitter.pc = 0;
  output_run().emitter.segment = Segment::code;
  for (int32_t& pc : output_run().emitter.segment_pc) pc = 0;
  output_run().emitter.in_bss = false;
  output_run().emitter.record.count = 0;
  output_run().emitter.listed.count = 0;
}

void move_location(int32_t pc) {
  output_run().emitter.pc = pc;
  flush_record();
}

void switch_segment(Segment segment) {
  output_run().emitter.segment_pc[static_cast<int>(output_run().emitter.segment)] =
      output_run().emitter.pc;
  output_run().emitter.segment = segment;
  output_run().emitter.in_bss = segment == Segment::bss;
  move_location(output_run().emitter.segment_pc[static_cast<int>(segment)]);
}

void begin_statement_bytes() {
  output_run().emitter.address_reported = false;
  output_run().placement.statement_block = output_run().placement.open + 1;
}

void clear_line_bytes() { output_run().emitter.listed.count = 0; }

[[gnu::noinline]] void report_address_outside() {
  output_run().emitter.address_reported = true;
  error(this_run(), "Address outside $0000-$FFFF");
}

[[gnu::noinline]] void note_final_store(uint32_t address) { note_store(address); }

void emit_word(int32_t value) {
  emit((value >> 8) & 0xFF);
  emit(value & 0xFF);
}

void hexout(int32_t value) {
  if (this_run().files.srecords == nullptr) return;
  std::fputc(hexstr[(value >> 4) & 0xF], this_run().files.srecords);
  std::fputc(hexstr[value & 0xF], this_run().files.srecords);
}

void binout(int32_t value) {
  if (this_run().files.raw_bytes != nullptr) std::fputc(value & 0xFF, this_run().files.raw_bytes);
}

void flush_record() {
  if (this_run().pass == 1) return;
  if (output_run().emitter.record.count == 0) {
    output_run().emitter.record.address = output_run().emitter.pc;
    return;
  }
  uint32_t sum = static_cast<uint32_t>(output_run().emitter.record.count + S1_OVERHEAD) +
                 ((static_cast<uint32_t>(output_run().emitter.record.address) >> 8) & 0xFFu) +
                 (static_cast<uint32_t>(output_run().emitter.record.address) & 0xFFu);
  if (this_run().options.srecords) {
    if (this_run().files.srecords != nullptr) std::fputs("S1", this_run().files.srecords);
    hexout(output_run().emitter.record.count + S1_OVERHEAD);
    hexout(output_run().emitter.record.address >> 8);
    hexout(output_run().emitter.record.address & 0xFF);
  }
  // Neither file wanted: the record is only dropped.
  if (this_run().options.srecords || this_run().options.raw_bytes) {
    for (int32_t i = 0; i < output_run().emitter.record.count; ++i) {
      if (this_run().options.srecords) hexout(output_run().emitter.record.bytes[i]);
      if (this_run().options.raw_bytes) binout(output_run().emitter.record.bytes[i]);
      sum += static_cast<uint32_t>(output_run().emitter.record.bytes[i]) & 0xFFu;
    }
  }
  if (this_run().options.srecords) {
    hexout(static_cast<int32_t>(~sum & 0xFFu));
    if (this_run().files.srecords != nullptr) std::fputc('\n', this_run().files.srecords);
  }
  output_run().emitter.record.address = output_run().emitter.pc;
  output_run().emitter.record.count = 0;
}

void write_s9() {
  if (this_run().files.srecords != nullptr) std::fputs(S9_RECORD, this_run().files.srecords);
}
