// output/emitter.hpp: the byte emitter, the segments' location counters and the S-record and
// raw-byte writers. Every byte goes through emit() into the image at the location counter (in
// bss it only moves it); pass 2 also collects it for the listing line and the pending S1 record.
#pragma once

#include <cstdint>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/image.hpp"
#include "output/output_state.hpp"
#include "run_state.hpp"

// Puts every location counter at 0, selects the code segment and drops the line's and the
// record's bytes (a new pass).
void start_emitter_pass(OutputRun& run, int pass);
// Keeps the location counter as the current segment's and continues at segment's own: the pending
// S1 record ends here (code, data, bss).
void switch_segment(OutputRun& run, Segment segment);
// Moves the location counter without emitting: the pending S1 record ends here (org, rmb).
void move_location(OutputRun& run, int32_t pc);
// Starts a statement: no address outside $0000-$FFFF reported for it yet, and its value depends
// on the block being assembled, if any, until it shows otherwise.
void begin_statement_bytes(OutputRun& run);
// Forgets the bytes of the listed line.
void clear_line_bytes(OutputRun& run);

// Flushes the pending bytes as one S1 record and to the raw-byte file (pass 2 only).
void flush_record(OutputRun& run);
// emit()'s rare parts, kept out of line: reports the first store of a statement outside
// $0000-$FFFF; notes a pass-2 store for the change map.
void report_address_outside(OutputRun& run);
void note_final_store(OutputRun& run, uint32_t address);

// Stores the low 8 bits of value at the location counter & 0xFFFF, grows the image length and
// advances the counter; in the bss segment it only advances the counter. Inline: every byte of the
// image passes here, in both passes.
inline void emit(OutputRun& run, int32_t value) {
  trace(run, "%2x @ %4x\n", value, run.emitter.pc);
  const int32_t pc = run.emitter.pc;
  if (run.emitter.in_bss) [[unlikely]] {
    // Nothing in the image, the listing, the records or the change map.
    run.emitter.pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u);
    return;
  }
  const bool final_pass = run.pass == 2;
  if (!final_pass && run.placement.open >= 0) [[unlikely]] {
    // A block has no address before it is placed: pass 1 only counts its bytes.
    run.emitter.pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u);
    return;
  }
  // Pass 1 may still place code on a forward reference that is 0 there, so only pass 2 knows.
  if (final_pass && (pc < 0 || pc > 0xFFFF) && !run.emitter.address_reported) [[unlikely]]
    report_address_outside(run);
  const uint32_t address = static_cast<uint32_t>(pc) & 0xFFFFu;
  if (static_cast<uint32_t>(run.image.length) <= address)
    run.image.length = static_cast<int32_t>(address + 1);
  run.emitter.pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u);
  // The image is bytes, which may alias any variable: stored after the counters are read.
  run.image.bytes[address] = static_cast<uint8_t>(value);
  if (!final_pass) {
    // What ordinary statements store is never free space for a block.
    run.placement.stored[address] = 1;
    return;
  }
  // Pass 2 also collects the byte for the listing line and the pending S1 record.
  note_final_store(run, address);
  if (run.emitter.listed.count < LISTED_BYTES_MAX)
    run.emitter.listed.bytes[run.emitter.listed.count++] = value;
  run.emitter.record.bytes[run.emitter.record.count++] = value;
  if (run.emitter.record.count == RECORD_BYTES_MAX) flush_record(run);
}

// Emits bits 15..8 of value, then bits 7..0.
void emit_word(OutputRun& run, int32_t value);
// Writes the low 8 bits of value to the S-record file as two upper-case hex digits.
void write_srecord_hex(OutputRun& run, int32_t value);
// Writes the low 8 bits of value to the raw-byte file as one byte.
void write_raw_byte(OutputRun& run, int32_t value);
// Writes the closing S9 record to the S-record file.
void write_s9(OutputRun& run);
