// output/emitter.hpp: the byte emitter, the segments' location counters and the S-record and
// raw-byte writers. Every byte goes through emit() into the image at Pc (in bss it only moves
// Pc); pass 2 also collects it for the listing line and the pending S1 record.
#pragma once

#include <cstdint>

#include "diagnostics.hpp"
#include "options.hpp"
#include "output/image.hpp"
#include "run_state.hpp"

// The location counter and the bytes of the current line. P_*: the bytes of the current line,
// for its listing entry. E_*: the bytes waiting for the next S1 record (and the raw-byte
// file), which f_record writes and empties. Only output/ changes them.
constexpr int P_BYTES_MAX = 64;        // bytes listed per line
constexpr int E_BYTES_MAX = 32;        // data bytes per S1 record
inline int32_t Pc = 0;                 // location counter; emit() advances it
inline bool Address_reported = false;  // the statement stored a byte outside $0000-$FFFF
inline int32_t P_total = 0;            // bytes of the current line kept, at most 64
inline int32_t P_bytes[P_BYTES_MAX];   // the line's first bytes, as passed to emit
inline int32_t E_total = 0;            // bytes pending for the next record
inline int32_t E_pc = 0;               // address of the first pending byte
inline int32_t E_bytes[E_BYTES_MAX];   // the pending bytes

// The segments code, data and bss each keep a location counter; Pc is the current segment's,
// the others wait in Segment_pc. The bss segment describes RAM: it stores nothing, its bytes
// only move the location counter. Only output/ changes them.
enum class Segment : int { code = 0, data = 1, bss = 2 };
constexpr int SEGMENT_COUNT = 3;
inline Segment Current_segment = Segment::code;
inline int32_t Segment_pc[SEGMENT_COUNT] = {0, 0, 0};  // a waiting segment's counter
inline bool In_bss = false;                            // the current segment is bss

// Puts every location counter at 0, selects the code segment and drops the line's and the
// record's bytes (a new pass).
void start_emitter_pass();
// Keeps Pc as the current segment's counter and continues at segment's own: the pending S1
// record ends here (code, data, bss).
void switch_segment(Segment segment);
// Moves the location counter without emitting: the pending S1 record ends here (org, rmb).
void move_location(int32_t pc);
// Starts a statement: no address outside $0000-$FFFF reported for it yet.
void begin_statement_bytes();
// Forgets the bytes of the listed line.
void clear_line_bytes();

// Flushes the pending bytes as one S1 record and to the raw-byte file (pass 2 only).
void f_record();
// emit()'s rare parts, kept out of line: reports the first store of a statement outside
// $0000-$FFFF; notes a pass-2 store for the change map.
void report_address_outside();
void note_final_store(uint32_t address);

// Stores the low 8 bits of value at Pc & 0xFFFF, grows Image_length, advances Pc; in the bss
// segment it only advances Pc. Inline: every byte of the image passes here, in both passes.
inline void emit(int32_t value) {
  trace("%2x @ %4x\n", value, Pc);
  const int32_t pc = Pc;
  if (In_bss) [[unlikely]] {
    // Nothing in the image, the listing, the records or the change map.
    Pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u);
    return;
  }
  const bool final_pass = Pass == 2;
  // Pass 1 may still place code on a forward reference that is 0 there, so only pass 2 knows.
  if (final_pass && (pc < 0 || pc > 0xFFFF) && !Address_reported) [[unlikely]]
    report_address_outside();
  const uint32_t address = static_cast<uint32_t>(pc) & 0xFFFFu;
  if (static_cast<uint32_t>(Image_length) <= address)
    Image_length = static_cast<int32_t>(address + 1);
  Pc = static_cast<int32_t>(static_cast<uint32_t>(pc) + 1u);
  // The image is bytes, which may alias any variable: stored after the counters are read.
  mem[address] = static_cast<uint8_t>(value);
  if (!final_pass) return;
  // Pass 2 also collects the byte for the listing line and the pending S1 record.
  note_final_store(address);
  if (P_total < P_BYTES_MAX) P_bytes[P_total++] = value;
  E_bytes[E_total++] = value;
  if (E_total == E_BYTES_MAX) f_record();
}

// Emits bits 15..8 of value, then bits 7..0.
void eword(int32_t value);
// Writes the low 8 bits of value to Objfil as two upper-case hex digits.
void hexout(int32_t value);
// Writes the low 8 bits of value to Binfil as one byte.
void binout(int32_t value);
// Writes the closing S9 record to Objfil.
void write_s9();
