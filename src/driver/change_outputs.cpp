// driver/change_outputs.cpp: hands the ROM as loaded, the image and the pass-2 store log to the
// writers in output/, and puts their text into the files opened between the passes.
#include "driver/change_outputs.hpp"

#include <cstdio>
#include <span>
#include <string>

#include "diagnostics.hpp"
#include "driver/replaced_code.hpp"
#include "options.hpp"
#include "output/bps_patch.hpp"
#include "output/change_map.hpp"
#include "output/image.hpp"
#include "output/ips_patch.hpp"
#include "output/placement_map.hpp"
#include "run_state.hpp"

namespace {

// A failed write shows in the stream's error flag, which the final close reports.
void put(FILE* stream, const std::string& text) {
  if (stream != nullptr) std::fwrite(text.data(), 1, text.size(), stream);
}

// The ranges whose last byte lies outside every placed block: a placed block goes into space the
// patch declared free, so whatever it ends on is not code the game still runs.
std::vector<StoredRange> ranges_to_check_for_cuts(Run& run,
                                                  const std::vector<StoredRange>& ranges) {
  const PlacementState& placement = run.placement;
  if (!placement.placed) return ranges;
  const std::vector<uint8_t> placed = placed_addresses(placement);
  std::vector<StoredRange> checked;
  for (const StoredRange& range : ranges) {
    const uint32_t last = range.end - 1;
    if (range.end > range.begin && last < placed.size() && placed[last] != 0) continue;
    checked.push_back(range);
  }
  return checked;
}

// The cut instructions' warnings and, with the map, the code each range replaced.
MapAdditions map_additions(Run& run, bool with_code) {
  const std::vector<uint8_t>& rom = run.image.loaded_rom;
  const Syntax syntax = run.options.syntax;
  const std::vector<StoredRange> ranges = stored_ranges(rom, image_bytes(run), run.store_log);
  MapAdditions additions;
  additions.warnings = cut_instruction_warnings(rom, ranges_to_check_for_cuts(run, ranges), syntax);
  if (with_code) additions.code = replaced_code(rom, image_bytes(run), ranges, syntax);
  return additions;
}

}  // namespace

void report_map_warnings(Run& run) {
  if (run.options.change_map)
    for (const std::string& warning : change_map_warnings(image_bytes(run), run.store_log))
      warn_about_image(run, "%s", warning.c_str());
  for (const std::string& warning : map_additions(run, false).warnings)
    warn_about_image(run, "%s", warning.c_str());
}

void write_change_map(Run& run, bool image_written) {
  if (run.files.map == nullptr) return;
  put(run.files.map, change_map_text(run.image.loaded_rom, run.command.rom_path, image_bytes(run),
                                     run.files.image_path, image_written, run.store_log,
                                     map_additions(run, true), &run.placement));
}

void write_change_map_if_empty(Run& run) {
  if (run.files.map != nullptr && std::ftell(run.files.map) == 0) write_change_map(run, false);
}

void write_patch_files(Run& run) {
  if (run.files.ips != nullptr)
    put(run.files.ips, ips_patch(run.image.loaded_rom, image_bytes(run)));
  if (run.files.bps != nullptr)
    put(run.files.bps, bps_patch(run.image.loaded_rom, image_bytes(run)));
}
