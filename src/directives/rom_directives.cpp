// directives/rom_directives.cpp: crc, length, name, basename and patch.
// They run in both passes; the pass gating of warn and info shows each outcome once.
#include "directives/rom_directives.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "confined_path.hpp"
#include "diagnostics.hpp"
#include "output/image.hpp"
#include "run_state.hpp"
#include "symbols/evaluator.hpp"

namespace {

// Both naming directives end with this trace of the image path as it now stands.
void trace_image_path() {
  debug(this_run(), "Patching %s to %s%s.vec", this_run().command.rom_path.c_str(),
        directives_run().naming.base.c_str(), directives_run().naming.suffix.c_str());
}

}  // namespace

void image_path_chosen(const std::string& path) {
  if (directives_run().naming.suffix.empty()) directives_run().naming.suffix = DEFAULT_IMAGE_SUFFIX;
  directives_run().naming.base = path;
}

const char* read_quoted(const char* field, std::string& text, const char* too_long) {
  if (*field == '\0') return nullptr;
  if (*field != '"') {
    error(this_run(), "Missing quotes around \"%s\"", field);
    return nullptr;
  }
  // No escapes: the text ends at the next double quote, whatever lies between.
  std::string read;
  const char* p = field + 1;
  while (*p != '\0' && *p != '"') {
    if (read.size() == QUOTED_TEXT_MAX) fatal("%s", too_long);
    read += *p++;
  }
  if (*p != '"') {
    error(this_run(), "Missing closing quote in %s", field);
    return nullptr;
  }
  text = read;
  return p + 1;
}

const char* read_quoted_text(const char* field) {
  return read_quoted(field, directives_run().naming.quoted,
                     "Patch name in 'name' directive is too long!\n");
}

void do_crc(const char*& at) {
  const auto expected = static_cast<uint32_t>(eval(symbols_run(), at).value);
  if (expected == output_run().image.rom_crc32)
    info(this_run(), "CRCs match - safe to patch. ($%x)", expected);
  else
    warn(this_run(), "CRCs do not match!  Expected $%x - got $%x", expected,
         output_run().image.rom_crc32);
}

void do_name(const char*& at) {
  const char* after = read_quoted_text(at);
  if (after == nullptr) return;
  at = after;
  // '\\' separates folders as '/' does, on every system, as in the names include reads.
  std::string base = directives_run().naming.quoted;
  std::replace(base.begin(), base.end(), '\\', '/');
  // Pass 2 sets it again after the image file was opened; only the trace line sees that.
  directives_run().naming.base = confined_path(this_run(), base);
  trace_image_path();
}

void do_patch(const char*& at) {
  const char* after = read_quoted_text(at);
  if (after == nullptr) return;
  at = after;
  // The tag is added to the file name: a folder in it would move the image somewhere else.
  if (directives_run().naming.quoted.find_first_of("/\\") != std::string::npos) {
    error(this_run(), "Folder separator in patch tag \"%s\"",
          directives_run().naming.quoted.c_str());
    return;
  }
  if (this_run().pass == 1)
    directives_run().naming.suffix +=
        "-" + confined_path(this_run(), directives_run().naming.quoted);
  trace_image_path();
}

void do_length(const char*& at) {
  directives_run().naming.required_length = eval(symbols_run(), at).value;
  debug(this_run(), "Checking that file length is at least %d before being patched",
        directives_run().naming.required_length);
  // The image length at this line: bytes stored past the ROM's end on earlier lines count.
  if (output_run().image.length < directives_run().naming.required_length)
    fatal("The file to be patched must be at least %d bytes, but it is only %d.",
          directives_run().naming.required_length, output_run().image.length);
  info(this_run(), "Length is sufficient - safe to patch. ($%x)",
       static_cast<uint32_t>(directives_run().naming.required_length));
}
