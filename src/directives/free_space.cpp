// directives/free_space.cpp: free, freespace and grow. Their values must be known in pass 1,
// since the blocks are placed before pass 2 begins.
#include "directives/free_space.hpp"

#include <cstring>

#include "diagnostics.hpp"
#include "m6809/registers.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/symbol_table.hpp"

namespace {

constexpr int32_t CARTRIDGE_END = 0x8000;  // free space and grow stay in $0000-$7FFF

// Evaluates a value that must be known in pass 1; false after reporting that it is not.
bool known_value(DirectivesRun& run, const char*& at, const char* what, int32_t& value) {
  // The value is stored even when it is still unknown, but callers stop on false and never use it.
  const Value read = eval(run, at);
  value = read.value;
  if (!read.forward()) return true;
  error(run, "%s must be known in pass 1", what);
  return false;
}

}  // namespace

void do_free(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  if (head(at, "auto")) {
    at += std::strlen("auto");
    declare_free_auto(run);
    return;
  }
  int32_t start = 0, end = 0;
  if (!known_value(run, at, "Free block", start)) return;
  if (*at != ',') {
    error(run, "free needs START,END or auto");
    return;
  }
  ++at;
  if (!known_value(run, at, "Free block", end)) return;
  // Ends are inclusive, so 0,0 declares one byte; the message masks to 16 bits, so an end of -1
  // prints as $FFFF.
  if (end < start) {
    error(run, "Free block $%04X-$%04X ends before it starts",
          static_cast<uint32_t>(start) & 0xFFFFu, static_cast<uint32_t>(end) & 0xFFFFu);
    return;
  }
  // Checked after the order test: $7000,$7FFF is accepted and $7000,$8000 refused.
  if (start < 0 || end >= CARTRIDGE_END) {
    error(run, "Free block must lie in $0000-$7FFF");
    return;
  }
  declare_free(run, start, end);
}

void do_freespace(DirectivesRun& run, const char*& at, std::string_view label) {
  if (run.emitter.in_bss) {
    error(run, "freespace in the bss segment: blocks hold code and data");
    return;
  }
  int32_t align = 1;
  // An empty operand or a comment leaves the alignment at 1, which places the block at any
  // address.
  if (*at != '\0' && *at != ';' && !known_value(run, at, "Block alignment", align)) return;
  if (align < 1 || align > CARTRIDGE_END) {
    error(run, "Block alignment must be 1-32768, not %d", align);
    return;
  }
  // The block must begin before the label is installed, so that the label gets the block's first
  // address rather than the location before it.
  begin_block(run, align);
  begin_statement_bytes(run);
  // The listing shows where the block begins.
  set_line_address(run, run.emitter.pc);
  show_address(run, true);
  if (!label.empty()) install(run, label, run.emitter.pc);
}

void do_grow(DirectivesRun& run, const char*& at) {
  show_address(run, false);
  int32_t size = 0;
  if (!known_value(run, at, "grow size", size)) return;
  const auto rom_size = static_cast<int32_t>(run.image.loaded_rom.size());
  // A size equal to the loaded ROM's length is accepted; with an 8192-byte ROM, grow 4096 is
  // refused.
  if (size < rom_size) {
    error(run, "grow %d is smaller than the ROM (%d bytes)", size, rom_size);
    return;
  }
  if (size > CARTRIDGE_END) {
    error(run, "grow %d is larger than the cartridge space (32768 bytes)", size);
    return;
  }
  grow_image(run, size);
}

int32_t read_count(DirectivesRun& run, const char*& at) {
  const uint32_t placed_before = run.placement.placed_terms;
  const int32_t count = eval(run, at).value;
  // An unchanged placed_terms count after evaluation means no term of the count came from a
  // block's placement.
  if (run.placement.placed_terms == placed_before) return count;
  error(run, "Count depends on where a freespace block lands");
  // Returning 0 makes the caller emit or reserve nothing after the error.
  return 0;
}

bool align_outside_block(DirectivesRun& run) {
  if (!in_placed_block(run)) return true;
  error(run, "align in a freespace block: give the alignment on freespace instead");
  return false;
}
