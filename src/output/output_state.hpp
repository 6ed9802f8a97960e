// output/output_state.hpp: what the output parts keep for one run: the image, the emitter's
// counters and bytes, the listing's line state and the change map's log of stores.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "output/placement_state.hpp"
#include "run_state.hpp"

constexpr int32_t IMAGE_SIZE = 0x10000;  // the 6809 address space
constexpr uint8_t ERASED_BYTE = 0xFF;    // what the image holds where nothing was loaded or stored

// The 64 KB image being patched, which starts as a copy of the ROM, and the ROM as loaded.
struct ImageState {
  ImageState() { std::memset(bytes, ERASED_BYTE, sizeof bytes); }
  uint8_t bytes[IMAGE_SIZE];        // the image, indexed by 16-bit address
  int32_t length = 0;               // bytes of the image to write out; only grows
  uint32_t rom_crc32 = 0;           // CRC-32 of the ROM as loaded
  std::vector<uint8_t> loaded_rom;  // the ROM as loaded; restored into bytes before pass 2
};

// The segments code, data and bss each keep a location counter; the emitter's pc is the current
// segment's, the others wait in segment_pc. The bss segment describes RAM: it stores nothing,
// its bytes only move the location counter.
enum class Segment : int { code = 0, data = 1, bss = 2 };
constexpr int SEGMENT_COUNT = 3;

constexpr int LISTED_BYTES_MAX = 64;  // bytes listed per line
constexpr int RECORD_BYTES_MAX = 32;  // data bytes per S1 record

// The bytes of the line being assembled, for its listing entry.
struct ListedBytes {
  int32_t count = 0;  // bytes kept, at most LISTED_BYTES_MAX
  int32_t bytes[LISTED_BYTES_MAX];
};
// The bytes waiting for the next S1 record (and the raw-byte file), which the S-record writer
// writes and empties.
struct SRecordWriter {
  int32_t count = 0;    // bytes pending
  int32_t address = 0;  // address of the first pending byte
  int32_t bytes[RECORD_BYTES_MAX];
};
// The location counter and the bytes of the current line.
struct EmitterState {
  int32_t pc = 0;                 // location counter; emit() advances it
  bool address_reported = false;  // the statement stored a byte outside $0000-$FFFF
  ListedBytes listed;
  SRecordWriter record;
  Segment segment = Segment::code;
  int32_t segment_pc[SEGMENT_COUNT] = {0, 0, 0};  // a waiting segment's counter
  bool in_bss = false;                            // the current segment is bss
};

// What the listing shows of the current line besides its bytes.
struct ListingState {
  int32_t line_address = 0;    // the line's address: the location counter at the start of the
                               // statement (the value of '*'), or org's, equ's value
  bool address_shown = false;  // show the address although nothing was emitted
  bool page_line = false;      // a page line: its header takes its place
  int32_t cycles = 0;          // cycle count of the current instruction
  int32_t next_page = 2;       // number of the next listing page header
  int32_t nolist_depth = 0;    // nolist lines not yet matched by a list line, this pass
  static constexpr std::size_t STREAM_BUFFER_SIZE = 64 * 1024;
  char stream_buffer[STREAM_BUFFER_SIZE];  // the listing stream's buffer
};

// A statement that stored bytes in pass 2: its file, as a number into StoreLog::file_names, and
// its line. Twelve bytes, since a long patch logs one for nearly every line.
struct StoreStatement {
  uint32_t name = 0;        // index into StoreLog::file_names
  int32_t file_number = 0;  // which tells a file named twice apart
  int32_t line = 0;
};
// The statements that stored one address in pass 2, as numbers into StoreLog::statements plus
// one; 0 where nothing was stored. A third statement storing there replaces the second.
struct AddressStores {
  uint32_t first = 0;
  uint32_t last = 0;
};
// Filled in every pass 2: the change map and the check for cut instructions read it.
struct StoreLog {
  std::deque<StoreStatement> statements;  // in the order they first stored a byte (a deque: it
                                          // grows without copying, one entry per line)
  std::vector<std::string> file_names;    // each name copied once: the current file changes
  std::vector<AddressStores> by_address;  // empty until the first store, then IMAGE_SIZE
  std::vector<bool> by_code;              // as by_address: the last store was an instruction's
  bool storing_code = false;  // the statement being assembled is an instruction (the dispatcher)
};

// The run as the output parts see it.
struct OutputRun : RunState {
  ImageState image;
  EmitterState emitter;
  ListingState listing;
  StoreLog store_log;
  PlacementState placement;
};
