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
void trace_image_path(DirectivesRun& run) {
  debug(run, "Patching %s to %s%s.vec", run.command.rom_path.c_str(), run.naming.base.c_str(),
        run.naming.suffix.c_str());
}

}  // namespace

void image_path_chosen(DirectivesRun& run, const std::string& path) {
  if (run.naming.suffix.empty()) run.naming.suffix = DEFAULT_IMAGE_SUFFIX;
  run.naming.base = path;
}

const char* read_quoted(DirectivesRun& run, const char* field, std::string& text,
                        const char* too_long) {
  if (*field == '\0') return nullptr;
  if (*field != '"') {
    error(run, "Missing quotes around \"%s\"", field);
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
    error(run, "Missing closing quote in %s", field);
    return nullptr;
  }
  text = read;
  return p + 1;
}

const char* read_quoted_text(DirectivesRun& run, const char* field) {
  return read_quoted(run, field, run.naming.quoted,
                     "Patch name in 'name' directive is too long!\n");
}

void do_crc(DirectivesRun& run, const char*& at) {
  const auto expected = static_cast<uint32_t>(eval(run, at).value);
  if (expected == run.image.rom_crc32)
    info(run, "CRCs match - safe to patch. ($%x)", expected);
  else
    warn(run, "CRCs do not match!  Expected $%x - got $%x", expected, run.image.rom_crc32);
}

void do_name(DirectivesRun& run, const char*& at) {
  const char* after = read_quoted_text(run, at);
  if (after == nullptr) return;
  at = after;
  // '\\' separates folders as '/' does, on every system, as in the names include reads.
  std::string base = run.naming.quoted;
  std::replace(base.begin(), base.end(), '\\', '/');
  // Pass 2 sets it again after the image file was opened; only the trace line sees that.
  run.naming.base = confined_path(run, base);
  trace_image_path(run);
}

void do_patch(DirectivesRun& run, const char*& at) {
  const char* after = read_quoted_text(run, at);
  if (after == nullptr) return;
  at = after;
  // The tag is added to the file name: a folder in it would move the image somewhere else.
  if (run.naming.quoted.find_first_of("/\\") != std::string::npos) {
    error(run, "Folder separator in patch tag \"%s\"", run.naming.quoted.c_str());
    return;
  }
  if (run.pass == 1) run.naming.suffix += "-" + confined_path(run, run.naming.quoted);
  trace_image_path(run);
}

void do_length(DirectivesRun& run, const char*& at) {
  run.naming.required_length = eval(run, at).value;
  debug(run, "Checking that file length is at least %d before being patched",
        run.naming.required_length);
  // The image length at this line: bytes stored past the ROM's end on earlier lines count.
  if (run.image.length < run.naming.required_length)
    fatal("The file to be patched must be at least %d bytes, but it is only %d.",
          run.naming.required_length, run.image.length);
  info(run, "Length is sufficient - safe to patch. ($%x)",
       static_cast<uint32_t>(run.naming.required_length));
}
