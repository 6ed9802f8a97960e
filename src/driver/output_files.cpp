// driver/output_files.cpp: the optional outputs are named after the ROM path; the image
// path is the output base of the naming directives, the suffix, and ".vec".
// Reports (listing, symbols, cross-reference) are written in place; the image, S-records and
// raw bytes go to temporary files that only a successful run renames over their targets.
#include "driver/output_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "driver/staged_file.hpp"
#include "output/listing.hpp"
#include "output/output_paths.hpp"
#include "state.hpp"

namespace {

const std::string DEFAULT_SUFFIX = "-patched";  // when no patch directive ran

struct OptionalOutput {
  int* flag;
  const std::string* name;
  FILE** stream;
  const char* failure;
  bool staged;  // a product of the run, not a report
};

const OptionalOutput optional_outputs[] = {
    // clang-format off
    // flag        name       stream    message on failure                   staged
    {&Oflag,     &Obj_name, &Objfil, "Can't create object file",          true},
    {&Bflag,     &Bin_name, &Binfil, "Can't create binary file",          true},
    {&Lflag,     &Lst_name, &Lstfil, "Can't create list file",            false},
    {&Sflag,     &Sym_name, &Symfil, "Can't create symbol file",          false},
    {&Rflag,     &Crf_name, &Crffil, "Can't create cross reference file", false},
    {&Mflag,     &Map_name, &Mapfil, "Can't create map file",             false},
    {&Ips_flag,  &Ips_name, &Ipsfil, "Can't create IPS patch file",       true},
    {&Bps_flag,  &Bps_name, &Bpsfil, "Can't create BPS patch file",       true},
    // clang-format on
};

constexpr char IMAGE_EXTENSION[] = ".vec";

void close_stream(FILE*& stream) {
  if (stream != nullptr) std::fclose(stream);
  stream = nullptr;
}

}  // namespace

void open_output_files() {
  const std::string& suffix = Patched_output_name.empty() ? DEFAULT_SUFFIX : Patched_output_name;
  const std::string image_base = Patch_name + suffix;
  Ips_name = image_base + ".ips";
  Bps_name = image_base + ".bps";
  // Every path is checked before the first file is made, so a refused run makes none.
  for (const OptionalOutput& output : optional_outputs)
    if (*output.flag) refuse_input_as_output(*output.name);
  const std::string image_path = image_base + IMAGE_EXTENSION;
  refuse_input_as_output(image_path);

  for (const OptionalOutput& output : optional_outputs) {
    if (!*output.flag) continue;
    *output.stream =
        output.staged ? stage_open(*output.name) : std::fopen(output.name->c_str(), "w");
    if (*output.stream == nullptr) fatal("%s", output.failure);
  }
  if (Lstfil != nullptr) buffer_listing(Lstfil);
  debug("Output file name before adding patch name: %s", Patch_name.c_str());
  if (Patched_output_name.empty()) Patched_output_name = DEFAULT_SUFFIX;
  Patch_name = image_path;
  info("Writing patched file to \"%s\"", Patch_name.c_str());
  Patchedfil = stage_open(Patch_name);
  if (Patchedfil == nullptr)
    fatal("Unable to open \"%s\" to save the patched ROM to.", Patch_name.c_str());
  Image_path = Patch_name;
}

void write_image() {
  // Written straight to the descriptor so that a failing write is seen here, not at close.
  const int descriptor = fileno(Patchedfil);
  int32_t written = 0;
  while (written < ROM_Size) {
    const ssize_t count =
        ::write(descriptor, mem + written, static_cast<std::size_t>(ROM_Size - written));
    if (count <= 0) break;
    written += static_cast<int32_t>(count);
  }
  if (written < ROM_Size)
    fatal("Unable to write entire output file \"%s\" only wrote %d bytes out of %d",
          Image_path.c_str(), written, ROM_Size);
}

void close_reports() {
  close_checked(Lstfil, Lst_name);
  close_checked(Symfil, Sym_name);
  close_checked(Crffil, Crf_name);
  close_checked(Mapfil, Map_name);
}

void finish_outputs() {
  // The reports first: a report that cannot be completed leaves no new image behind.
  close_reports();
  commit_staged();
  Objfil = Binfil = Patchedfil = Ipsfil = Bpsfil = nullptr;
}

void close_output_files() {
  discard_staged();
  Objfil = Binfil = Patchedfil = Ipsfil = Bpsfil = nullptr;
  close_stream(Lstfil);
  close_stream(Symfil);
  close_stream(Crffil);
  close_stream(Mapfil);
}
