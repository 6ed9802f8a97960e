// driver/disassembly_output.cpp: the --disassemble range checked against the image, and the
// source written to standard output in one piece.
#include "driver/disassembly_output.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "diagnostics.hpp"
#include "m6809/disassembly_source.hpp"
#include "options.hpp"
#include "run_state.hpp"

namespace {

// The last address of the range: END, or the image's last byte.
uint32_t range_last(Run& run, std::span<const uint8_t> image) {
  const DisassemblyRange& range = run.options.disassemble;
  if (!range.to_end) return range.last;
  return std::max(range.start, static_cast<uint32_t>(image.size()) - 1);
}

}  // namespace

void check_disassembly_range(Run& run, std::span<const uint8_t> image) {
  const DisassemblyRange& range = run.options.disassemble;
  if (!range.asked) return;
  const uint32_t last = range_last(run, image);
  if (image.empty() || last >= image.size())
    fatal("Range $%04X-$%04X is outside the image ($0000-$%04X)", range.start, last,
          static_cast<unsigned>(image.size()) - 1);
}

void write_disassembly(Run& run, std::span<const uint8_t> image) {
  const DisassemblyRange& range = run.options.disassemble;
  if (!range.asked) return;
  const std::string source =
      disassembly_source(image, range.start, range_last(run, image), run.options.syntax);
  if (std::fwrite(source.data(), 1, source.size(), stdout) != source.size() ||
      std::fflush(stdout) != 0)
    fatal("Can't write the source to standard output");
}
