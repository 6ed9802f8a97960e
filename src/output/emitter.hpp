// output/emitter.hpp: the byte emitter and the S-record and raw-byte writers.
// Every byte goes through emit() into the image at Pc; pass 2 also collects it for the
// listing line and the pending S1 record.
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

// Puts the location counter at 0 and drops the line's and the record's bytes (a new pass).
void start_emitter_pass();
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

// Stores the low 8 bits of value at Pc & 0xFFFF, grows Image_length, advances Pc. Inline: every
// byte of the image passes here, in both passes.
inline void emit(int32_t value) {
  trace("%2x @ %4x\n", value, Pc);
  const int32_t pc = Pc;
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
  if (g_options.change_map) [[unlikely]]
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
