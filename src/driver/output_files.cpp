// driver/output_files.cpp: the optional outputs are named after the ROM path; the image
// path is the output base of the naming directives, the suffix, and ".vec".
// Every output goes to a temporary file beside its target: the products (image, S-records, raw
// bytes, patch files) are renamed over their targets when the run succeeds, the reports
// (listing, symbols, cross-reference, change map) whenever the run opened every output.
#include "driver/output_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "driver/run_object.hpp"
#include "options.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "output/output_paths.hpp"
#include "platform/descriptor_io.hpp"
#include "run_state.hpp"
#include "staged_file.hpp"

namespace {

struct OptionalOutput {
  bool Options::*flag;
  std::string OutputFiles::*name;
  FILE* OutputFiles::*stream;  // nullptr for the listing, which opens its own
  const char* failure;
  StagedKind kind;
};

const OptionalOutput optional_outputs[] = {
    // clang-format off
    // flag               name                        stream                   message on failure                   kind
    {&Options::srecords,   &OutputFiles::srecord_name, &OutputFiles::srecords,  "Can't create object file",          StagedKind::product},
    {&Options::raw_bytes,  &OutputFiles::raw_name,     &OutputFiles::raw_bytes, "Can't create binary file",          StagedKind::product},
    {&Options::listing,    &OutputFiles::listing_name, nullptr,                 "Can't create list file",            StagedKind::report},
    {&Options::symbols,    &OutputFiles::symbol_name,  &OutputFiles::symbols,   "Can't create symbol file",          StagedKind::report},
    {&Options::xref,       &OutputFiles::xref_name,    &OutputFiles::xref,      "Can't create cross reference file", StagedKind::report},
    {&Options::change_map, &OutputFiles::map_name,     &OutputFiles::map,       "Can't create map file",             StagedKind::report},
    {&Options::ips,        &OutputFiles::ips_name,     &OutputFiles::ips,       "Can't create IPS patch file",       StagedKind::product},
    {&Options::bps,        &OutputFiles::bps_name,     &OutputFiles::bps,       "Can't create BPS patch file",       StagedKind::product},
    // clang-format on
};

constexpr char IMAGE_EXTENSION[] = ".vec";

// The streams belong to the staged files from here on; these names only let go of them.
void forget_streams(Run& run) {
  run.files.srecords = run.files.raw_bytes = run.files.image = run.files.ips = run.files.bps =
      nullptr;
  forget_listing_stream(run);
  run.files.symbols = run.files.xref = run.files.map = nullptr;
}

}  // namespace

void open_output_files(Run& run) {
  const std::string suffix = run.naming.suffix.empty() ? DEFAULT_IMAGE_SUFFIX : run.naming.suffix;
  const std::string image_base = run.naming.base + suffix;
  run.files.ips_name = image_base + ".ips";
  run.files.bps_name = image_base + ".bps";
  // Every path is checked before the first file is made, so a refused run makes none.
  for (const OptionalOutput& output : optional_outputs)
    if (run.options.*output.flag) refuse_input_as_output(run, run.files.*output.name);
  const std::string image_path = image_base + IMAGE_EXTENSION;
  refuse_input_as_output(run, image_path);

  for (const OptionalOutput& output : optional_outputs) {
    if (!(run.options.*output.flag)) continue;
    // The listing opens its own stream, as it does when opt switches it on in pass 2.
    if (output.stream == nullptr) {
      listing_stream(run);
      continue;
    }
    FILE*& stream = run.files.*output.stream;
    stream = stage_open(run.staged, path_in_run(run, run.files.*output.name), output.kind);
    if (stream == nullptr) creation_failed(output.failure, run.files.*output.name);
  }
  debug(run, "Output file name before adding patch name: %s", run.naming.base.c_str());
  image_path_chosen(run, image_path);
  info(run, "Writing patched file to \"%s\"", image_path.c_str());
  run.files.image = stage_open(run.staged, path_in_run(run, image_path), StagedKind::product);
  if (run.files.image == nullptr)
    fatal("Unable to open \"%s\" to save the patched ROM to. - %s", image_path.c_str(),
          std::strerror(errno));
  run.files.image_path = image_path;
  run.every_output_opened = true;
}

bool every_output_open(Run& run) { return run.every_output_opened; }

void write_image(Run& run) {
  // Written straight to the descriptor so that a failing write is seen here, not at close.
  const int descriptor = fileno(run.files.image);
  int32_t written = 0;
  int cause = 0;
  while (written < run.image.length) {
    errno = 0;
    const std::ptrdiff_t count = write_some(descriptor, run.image.bytes + written,
                                            static_cast<std::size_t>(run.image.length - written));
    if (count <= 0) {
      cause = errno != 0 ? errno : ENOSPC;  // a write of nothing: no room left
      break;
    }
    written += static_cast<int32_t>(count);
  }
  if (written < run.image.length)
    fatal("Unable to write entire output file \"%s\" only wrote %d bytes out of %d - %s",
          run.files.image_path.c_str(), written, run.image.length, std::strerror(cause));
}

void close_reports(Run& run) {
  forget_listing_stream(run);
  run.files.symbols = run.files.xref = run.files.map = nullptr;
  commit_staged(run.staged, StagedKind::report);
}

void finish_outputs(Run& run) {
  // The reports first: a report that cannot be completed leaves no new image behind.
  close_reports(run);
  forget_streams(run);
  commit_staged(run.staged, StagedKind::product);
}

void close_output_files(Run& run) {
  discard_staged(run.staged);
  forget_streams(run);
  run.every_output_opened = false;
}
