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
bool known_value(const char*& at, const char* what, int32_t& value) {
  const Value read = eval(symbols_run(), at);
  value = read.value;
  if (!read.forward()) return true;
  error(this_run(), "%s must be known in pass 1", what);
  return false;
}

}  // namespace

void do_free(const char*& at) {
  show_address(output_run(), false);
  if (head(at, "auto")) {
    at += std::strlen("auto");
    declare_free_auto(output_run());
    return;
  }
  int32_t start = 0, end = 0;
  if (!known_value(at, "Free block", start)) return;
  if (*at != ',') {
    error(this_run(), "free needs START,END or auto");
    return;
  }
  ++at;
  if (!known_value(at, "Free block", end)) return;
  if (end < start) {
    error(this_run(), "Free block $%04X-$%04X ends before it starts",
          static_cast<uint32_t>(start) & 0xFFFFu, static_cast<uint32_t>(end) & 0xFFFFu);
    return;
  }
  if (start < 0 || end >= CARTRIDGE_END) {
    error(this_run(), "Free block must lie in $0000-$7FFF");
    return;
  }
  declare_free(output_run(), start, end);
}

void do_freespace(const char*& at, std::string_view label) {
  if (output_run().emitter.in_bss) {
    error(this_run(), "freespace in the bss segment: blocks hold code and data");
    return;
  }
  int32_t align = 1;
  if (*at != '\0' && *at != ';' && !known_value(at, "Block alignment", align)) return;
  if (align < 1 || align > CARTRIDGE_END) {
    error(this_run(), "Block alignment must be 1-32768, not %d", align);
    return;
  }
  begin_block(output_run(), align);
  begin_statement_bytes(output_run());
  // The listing shows where the block begins.
  set_line_address(output_run(), output_run().emitter.pc);
  show_address(output_run(), true);
  if (!label.empty()) install(symbols_run(), label, output_run().emitter.pc);
}

void do_grow(const char*& at) {
  show_address(output_run(), false);
  int32_t size = 0;
  if (!known_value(at, "grow size", size)) return;
  const auto rom_size = static_cast<int32_t>(output_run().image.loaded_rom.size());
  if (size < rom_size) {
    error(this_run(), "grow %d is smaller than the ROM (%d bytes)", size, rom_size);
    return;
  }
  if (size > CARTRIDGE_END) {
    error(this_run(), "grow %d is larger than the cartridge space (32768 bytes)", size);
    return;
  }
  grow_image(output_run(), size);
}

int32_t read_count(const char*& at) {
  const uint32_t placed_before = output_run().placement.placed_terms;
  const int32_t count = eval(symbols_run(), at).value;
  if (output_run().placement.placed_terms == placed_before) return count;
  error(this_run(), "Count depends on where a freespace block lands");
  return 0;
}

bool align_outside_block() {
  if (!in_placed_block(output_run())) return true;
  error(this_run(), "align in a freespace block: give the alignment on freespace instead");
  return false;
}
