// file_search.cpp: finding the files a source names, beside the source that names them.
// Paths are joined with '/', the separator every system the tool runs on accepts.
#include "file_search.hpp"

#include <string_view>

#include "run_state.hpp"

std::string beside_current_source(const std::string& named) {
  const char* current = source_name();
  if (named.empty() || named[0] == '/' || current == nullptr) return named;
  const std::string_view including(current);
  const std::size_t slash = including.rfind('/');
  if (slash == std::string_view::npos) return named;
  return std::string(including.substr(0, slash + 1)) + named;
}

void note_included_input(const std::string& path) {
  if (Pass == 1) Included_paths.push_back(path);
}

void forget_included_inputs() { Included_paths.clear(); }
