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

void start_emitter_pass() {
  Pc = 0;
  Current_segment = Segment::code;
  for (int32_t& pc : Segment_pc) pc = 0;
  In_bss = false;
  E_total = 0;
  P_total = 0;
}

void move_location(int32_t pc) {
  Pc = pc;
  f_record();
}

void switch_segment(Segment segment) {
  Segment_pc[static_cast<int>(Current_segment)] = Pc;
  Current_segment = segment;
  In_bss = segment == Segment::bss;
  move_location(Segment_pc[static_cast<int>(segment)]);
}

void begin_statement_bytes() { Address_reported = false; }

void clear_line_bytes() { P_total = 0; }

[[gnu::noinline]] void report_address_outside() {
  Address_reported = true;
  error("Address outside $0000-$FFFF");
}

[[gnu::noinline]] void note_final_store(uint32_t address) { note_store(address); }

void eword(int32_t value) {
  emit((value >> 8) & 0xFF);
  emit(value & 0xFF);
}

void hexout(int32_t value) {
  if (Objfil == nullptr) return;
  std::fputc(hexstr[(value >> 4) & 0xF], Objfil);
  std::fputc(hexstr[value & 0xF], Objfil);
}

void binout(int32_t value) {
  if (Binfil != nullptr) std::fputc(value & 0xFF, Binfil);
}

void f_record() {
  if (Pass == 1) return;
  if (E_total == 0) {
    E_pc = Pc;
    return;
  }
  uint32_t sum = static_cast<uint32_t>(E_total + S1_OVERHEAD) +
                 ((static_cast<uint32_t>(E_pc) >> 8) & 0xFFu) +
                 (static_cast<uint32_t>(E_pc) & 0xFFu);
  if (g_options.srecords) {
    if (Objfil != nullptr) std::fputs("S1", Objfil);
    hexout(E_total + S1_OVERHEAD);
    hexout(E_pc >> 8);
    hexout(E_pc & 0xFF);
  }
  // Neither file wanted: the record is only dropped.
  if (g_options.srecords || g_options.raw_bytes) {
    for (int32_t i = 0; i < E_total; ++i) {
      if (g_options.srecords) hexout(E_bytes[i]);
      if (g_options.raw_bytes) binout(E_bytes[i]);
      sum += static_cast<uint32_t>(E_bytes[i]) & 0xFFu;
    }
  }
  if (g_options.srecords) {
    hexout(static_cast<int32_t>(~sum & 0xFFu));
    if (Objfil != nullptr) std::fputc('\n', Objfil);
  }
  E_pc = Pc;
  E_total = 0;
}

void write_s9() {
  if (Objfil != nullptr) std::fputs(S9_RECORD, Objfil);
}
