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
  const std::string* name;
  FILE** stream;  // nullptr for the listing, which opens its own
  const char* failure;
  StagedKind kind;
};

const OptionalOutput optional_outputs[] = {
    // clang-format off
    // flag                 name       stream   message on failure                   kind
    {&Options::srecords,   &Obj_name, &Objfil, "Can't create object file",          StagedKind::product},
    {&Options::raw_bytes,  &Bin_name, &Binfil, "Can't create binary file",          StagedKind::product},
    {&Options::listing,    &Lst_name, nullptr, "Can't create list file",            StagedKind::report},
    {&Options::symbols,    &Sym_name, &Symfil, "Can't create symbol file",          StagedKind::report},
    {&Options::xref,       &Crf_name, &Crffil, "Can't create cross reference file", StagedKind::report},
    {&Options::change_map, &Map_name, &Mapfil, "Can't create map file",             StagedKind::report},
    {&Options::ips,        &Ips_name, &Ipsfil, "Can't create IPS patch file",       StagedKind::product},
    {&Options::bps,        &Bps_name, &Bpsfil, "Can't create BPS patch file",       StagedKind::product},
    // clang-format on
};

constexpr char IMAGE_EXTENSION[] = ".vec";

bool every_output_opened = false;  // set once the image file is open, until the run ends

// The streams belong to the staged files from here on; these names only let go of them.
void forget_streams() {
  Objfil = Binfil = Patchedfil = Ipsfil = Bpsfil = nullptr;
  forget_listing_stream();
  Symfil = Crffil = Mapfil = nullptr;
}

}  // namespace

void open_output_files() {
  const std::string& suffix = Image_suffix.empty() ? DEFAULT_IMAGE_SUFFIX : Image_suffix;
  const std::string image_base = Output_base + suffix;
  Ips_name = image_base + ".ips";
  Bps_name = image_base + ".bps";
  // Every path is checked before the first file is made, so a refused run makes none.
  for (const OptionalOutput& output : optional_outputs)
    if (g_options.*output.flag) refuse_input_as_output(*output.name);
  const std::string image_path = image_base + IMAGE_EXTENSION;
  refuse_input_as_output(image_path);

  for (const OptionalOutput& output : optional_outputs) {
    if (!(g_options.*output.flag)) continue;
    // The listing opens its own stream, as it does when opt switches it on in pass 2.
    if (output.stream == nullptr) {
      listing_stream();
      continue;
    }
    *output.stream = stage_open(*output.name, output.kind);
    if (*output.stream == nullptr) creation_failed(output.failure, *output.name);
  }
  debug("Output file name before adding patch name: %s", Output_base.c_str());
  image_path_chosen(image_path);
  info("Writing patched file to \"%s\"", image_path.c_str());
  Patchedfil = stage_open(image_path, StagedKind::product);
  if (Patchedfil == nullptr)
    fatal("Unable to open \"%s\" to save the patched ROM to. - %s", image_path.c_str(),
          std::strerror(errno));
  Image_path = image_path;
  every_output_opened = true;
}

bool every_output_open() { return every_output_opened; }

void write_image() {
  // Written straight to the descriptor so that a failing write is seen here, not at close.
  const int descriptor = fileno(Patchedfil);
  int32_t written = 0;
  int cause = 0;
  while (written < Image_length) {
    errno = 0;
    const std::ptrdiff_t count =
        write_some(descriptor, mem + written, static_cast<std::size_t>(Image_length - written));
    if (count <= 0) {
      cause = errno != 0 ? errno : ENOSPC;  // a write of nothing: no room left
      break;
    }
    written += static_cast<int32_t>(count);
  }
  if (written < Image_length)
    fatal("Unable to write entire output file \"%s\" only wrote %d bytes out of %d - %s",
          Image_path.c_str(), written, Image_length, std::strerror(cause));
}

void close_reports() {
  forget_listing_stream();
  Symfil = Crffil = Mapfil = nullptr;
  commit_staged(StagedKind::report);
}

void finish_outputs() {
  // The reports first: a report that cannot be completed leaves no new image behind.
  close_reports();
  forget_streams();
  commit_staged(StagedKind::product);
}

void close_output_files() {
  discard_staged();
  forget_streams();
  every_output_opened = false;
}
