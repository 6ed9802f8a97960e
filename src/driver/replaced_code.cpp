// driver/replaced_code.cpp: the ROM's and the image's code at each stored range, decoded
// linearly from the range's first address with the disassembler.
#include "driver/replaced_code.hpp"

#include <algorithm>

#include "diagnostics.hpp"
#include "m6809/disassembler.hpp"
#include "output/image.hpp"

namespace {

// The bytes from address that one decoding step covers: the instruction, or one byte that
// starts none.
uint32_t step_of(const Instruction& instruction) { return std::max(instruction.length, 1u); }

bool all_erased(std::span<const uint8_t> bytes, uint32_t begin, uint32_t end) {
  for (uint32_t at = begin; at < end; ++at)
    if (at >= bytes.size() || bytes[at] != ERASED_BYTE) return false;
  return true;
}

// "$0045  B7 C8 9B  sta     $C89B": address, bytes, instruction.
std::string code_line(std::span<const uint8_t> bytes, const Instruction& instruction,
                      Syntax syntax) {
  std::string hex;
  const uint32_t end = std::min<uint32_t>(instruction.address + step_of(instruction),
                                          static_cast<uint32_t>(bytes.size()));
  for (uint32_t at = instruction.address; at < end; ++at)
    hex += string_printf(hex.empty() ? "%02X" : " %02X", bytes[at]);
  std::string text = "(no instruction)";
  if (!instruction.complete)
    text = "(cut by the ROM's end)";
  else if (instruction.mnemonic != nullptr)
    text = instruction_text(instruction, TextStyle{syntax, nullptr, nullptr});
  return string_printf("$%04X  %-15s ", instruction.address, hex.c_str()) + text;
}

// The lines of bytes[begin..] up to the first boundary at or past end; runs of $FF bytes are
// one "erased" line, and nothing past the bytes' end is shown.
std::vector<std::string> code_lines(std::span<const uint8_t> bytes, uint32_t begin, uint32_t end,
                                    Syntax syntax) {
  std::vector<std::string> lines;
  for (uint32_t at = begin; at < end && at < bytes.size();) {
    if (bytes[at] == ERASED_BYTE) {
      uint32_t run_end = at;
      while (run_end < end && run_end < bytes.size() && bytes[run_end] == ERASED_BYTE) ++run_end;
      lines.push_back(string_printf("$%04X  erased ($%04X-$%04X)", at, at, run_end - 1));
      at = run_end;
      continue;
    }
    const Instruction instruction = decode_instruction(bytes, at);
    lines.push_back(code_line(bytes, instruction, syntax));
    at += step_of(instruction);
  }
  return lines;
}

std::string byte_span(uint32_t first, uint32_t last) {
  return first == last ? string_printf("$%04X keeps its old byte", first)
                       : string_printf("$%04X-$%04X keep their old bytes", first, last);
}

}  // namespace

std::vector<std::string> cut_instruction_warnings(std::span<const uint8_t> rom,
                                                  const std::vector<StoredRange>& ranges,
                                                  Syntax syntax) {
  std::vector<std::string> warnings;
  for (const StoredRange& range : ranges) {
    if (range.appended || !range.ends_in_code) continue;
    uint32_t at = range.begin;
    Instruction instruction;
    while (at < range.end) {
      instruction = decode_instruction(rom, at);
      at += step_of(instruction);
    }
    const uint32_t original_end = at;
    if (original_end == range.end || !instruction.complete ||
        all_erased(rom, instruction.address, original_end))
      continue;
    warnings.push_back(string_printf(
        "the patch at $%04X-$%04X ends inside the original instruction at $%04X (%s, "
        "$%04X-$%04X): %s",
        range.begin, range.end - 1, instruction.address,
        instruction_text(instruction, TextStyle{syntax, nullptr, nullptr}).c_str(),
        instruction.address, original_end - 1, byte_span(range.end, original_end - 1).c_str()));
  }
  return warnings;
}

std::vector<RangeCode> replaced_code(std::span<const uint8_t> rom, std::span<const uint8_t> image,
                                     const std::vector<StoredRange>& ranges, Syntax syntax) {
  std::vector<RangeCode> listings;
  for (const StoredRange& range : ranges) {
    if (range.appended || !range.code) continue;
    listings.push_back({range.begin, code_lines(rom, range.begin, range.end, syntax),
                        code_lines(image, range.begin, range.end, syntax)});
  }
  return listings;
}
