// directives/binary_include.cpp: incbin. The file is read whole in each pass (at most the
// address space), noted as an input, and its bytes go through the emitter like fcb's.
#include "directives/binary_include.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "binary_input.hpp"
#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "file_search.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "symbols/evaluator.hpp"

void do_incbin(DirectivesRun& run, const char*& at) {
  if (*at == '\0') {
    error(run, "Missing file name");
    return;
  }
  std::string named;
  const char* after = read_quoted(run, at, named, "Incbin path is too long");
  if (after == nullptr) return;
  at = after;
  int64_t offset = 0;
  int64_t length = -1;  // to the end of the file
  if (*at == ',') {
    offset = eval(run, ++at).value;
    if (*at == ',') length = eval(run, ++at).value;
  }
  const FoundFile found = find_named_file(run, named, "incbin");
  if (found.path.empty()) {
    error(run, "%s", found.error.c_str());
    return;
  }
  const std::string& path = found.path;
  std::vector<uint8_t> bytes;
  // One byte past the address space, so that a file too large to fit is noticed.
  if (!read_binary_input(path_in_run(run, path), static_cast<std::size_t>(IMAGE_SIZE) + 1, bytes)) {
    error(run, "Can't open incbin file \"%s\" - %s", path.c_str(), std::strerror(errno));
    return;
  }
  note_included_input(run, path);
  const auto size = static_cast<int64_t>(bytes.size());
  if (length < 0 && length != -1) {
    error(run, "Negative count");
    return;
  }
  if (length == -1) length = size - offset;
  if (offset < 0 || offset > size || length > size - offset) {
    error(run, "Range outside \"%s\" (%lld bytes)", path.c_str(), static_cast<long long>(size));
    return;
  }
  if (length > IMAGE_SIZE) {
    error(run, "Count too large");
    return;
  }
  for (int64_t i = 0; i < length; ++i) emit(run, bytes[static_cast<std::size_t>(offset + i)]);
}
