// driver/output_files.cpp: the optional outputs are named after the ROM path; the image
// path is the output base of the naming directives, the suffix, and ".vec".
#include "driver/output_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "driver/diagnostics.hpp"
#include "state.hpp"

namespace {

struct OptionalOutput {
  int* flag;
  const std::string* name;
  FILE** stream;
  const char* mode;
  const char* failure;
};

const OptionalOutput optional_outputs[] = {
    {&Oflag, &Obj_name, &Objfil, "w",  "Can't create object file"},
    {&Bflag, &Bin_name, &Binfil, "wb", "Can't create binary file"},
    {&Lflag, &Lst_name, &Lstfil, "w",  "Can't create list file"},
    {&Sflag, &Sym_name, &Symfil, "w",  "Can't create symbol file"},
    {&Rflag, &Crf_name, &Crffil, "w",  "Can't create cross reference file"},
};

void close_stream(FILE*& stream) {
  if (stream != nullptr) std::fclose(stream);
  stream = nullptr;
}

}  // namespace

void refuse_input_as_output(const std::string& path) {
  struct stat output {};
  if (::stat(path.c_str(), &output) != 0) return;
  for (const std::string& input : Argv) {
    struct stat named {};
    if (::stat(input.c_str(), &named) == 0 && named.st_dev == output.st_dev &&
        named.st_ino == output.st_ino)
      fatal("Output file \"%s\" is the input file \"%s\"", path.c_str(), input.c_str());
  }
  struct stat work {};
  if (Forward >= 0 && ::fstat(Forward, &work) == 0 && work.st_dev == output.st_dev &&
      work.st_ino == output.st_ino)
    fatal("Output file \"%s\" is the work file \"%s\"", path.c_str(), Fwd_name);
}

void open_output_files() {
  for (const OptionalOutput& output : optional_outputs) {
    if (!*output.flag) continue;
    refuse_input_as_output(*output.name);
    *output.stream = std::fopen(output.name->c_str(), output.mode);
    if (*output.stream == nullptr) fatal("%s", output.failure);
  }
  debug("Output file name before adding patch name: %s", Patch_name.c_str());
  if (Patched_output_name.empty()) Patched_output_name = "-patched";
  Patch_name += Patched_output_name + ".vec";
  info("Writing patched file to \"%s\"", Patch_name.c_str());
  refuse_input_as_output(Patch_name);
  Patchedfil = std::fopen(Patch_name.c_str(), "wb");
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
  const int closed = std::fclose(Patchedfil);
  Patchedfil = nullptr;
  if (closed != 0) {
    std::remove(Image_path.c_str());
    fatal("Unable to write entire output file \"%s\" only wrote %d bytes out of %d",
          Image_path.c_str(), 0, ROM_Size);
  }
}

void discard_image() {
  if (Patchedfil == nullptr) return;
  close_stream(Patchedfil);
  std::remove(Image_path.c_str());
}

void close_output_files() {
  for (const OptionalOutput& output : optional_outputs) close_stream(*output.stream);
  close_stream(Patchedfil);
}
