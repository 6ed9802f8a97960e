// output/emitter.hpp: the byte emitter and the S-record and raw-byte writers.
// Every byte goes through emit() into the image at Pc; pass 2 also collects it for the
// listing line and the pending S1 record.
#pragma once

#include <cstdint>

// Stores the low 8 bits of value at Pc & 0xFFFF, grows ROM_Size, advances Pc.
void emit(int32_t value);
// Emits bits 15..8 of value, then bits 7..0.
void eword(int32_t value);
// Flushes the pending bytes as one S1 record and to the raw-byte file (pass 2 only).
void f_record();
// Writes the low 8 bits of value to Objfil as two upper-case hex digits.
void hexout(int32_t value);
// Writes the low 8 bits of value to Binfil as one byte.
void binout(int32_t value);
// Writes the closing S9 record to Objfil.
void write_s9();
