// driver/change_outputs.cpp: hands the ROM as loaded, the image and the pass-2 store log to the
// writers in output/, and puts their text into the files opened between the passes.
#include "driver/change_outputs.hpp"

#include <cstdio>
#include <span>
#include <string>

#include "diagnostics.hpp"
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

}  // namespace

void report_map_warnings() {
  if (!this_run().options.change_map) return;
  for (const std::string& warning : change_map_warnings(image_bytes(), output_run().store_log))
    warn_about_image("%s", warning.c_str());
}

void write_change_map(bool image_written) {
  if (this_run().files.map == nullptr) return;
  put(this_run().files.map,
      change_map_text(output_run().image.loaded_rom, this_run().command.rom_path, image_bytes(),
                      this_run().files.image_path, image_written, output_run().store_log,
                      &output_run().placement));
}

void write_change_map_if_empty() {
  if (this_run().files.map != nullptr && std::ftell(this_run().files.map) == 0)
    write_change_map(false);
}

void write_patch_files() {
  if (this_run().files.ips != nullptr)
    put(this_run().files.ips, ips_patch(output_run().image.loaded_rom, image_bytes()));
  if (this_run().files.bps != nullptr)
    put(this_run().files.bps, bps_patch(output_run().image.loaded_rom, image_bytes()));
}
