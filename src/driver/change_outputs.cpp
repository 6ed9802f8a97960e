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
#include "run_state.hpp"

namespace {

// A failed write shows in the stream's error flag, which the final close reports.
void put(FILE* stream, const std::string& text) {
  if (stream != nullptr) std::fwrite(text.data(), 1, text.size(), stream);
}

// The cut instructions' warnings and, with the map, the code each range replaced.
MapAdditions map_additions(bool with_code) {
  const std::vector<StoredRange> ranges = stored_ranges(Loaded_rom, image_bytes(), Store_log);
  MapAdditions additions;
  additions.warnings = cut_instruction_warnings(Loaded_rom, ranges, g_options.syntax);
  if (with_code)
    additions.code = replaced_code(Loaded_rom, image_bytes(), ranges, g_options.syntax);
  return additions;
}

}  // namespace

void report_map_warnings() {
  if (g_options.change_map)
    for (const std::string& warning : change_map_warnings(image_bytes(), Store_log))
      warn_about_image("%s", warning.c_str());
  for (const std::string& warning : map_additions(false).warnings)
    warn_about_image("%s", warning.c_str());
}

void write_change_map(bool image_written) {
  if (Mapfil == nullptr) return;
  put(Mapfil, change_map_text(Loaded_rom, Rom_path, image_bytes(), Image_path, image_written,
                              Store_log, map_additions(true)));
}

void write_change_map_if_empty() {
  if (Mapfil != nullptr && std::ftell(Mapfil) == 0) write_change_map(false);
}

void write_patch_files() {
  if (Ipsfil != nullptr) put(Ipsfil, ips_patch(Loaded_rom, image_bytes()));
  if (Bpsfil != nullptr) put(Bpsfil, bps_patch(Loaded_rom, image_bytes()));
}
