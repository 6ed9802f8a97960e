// confined_path.cpp: maps a path named by the source to the path actually used.
// Off by default; the fuzz targets turn it on so hostile text stays in a scratch directory.
#include "confined_path.hpp"
#include "run_state.hpp"

#include <algorithm>

std::string confined_path(const RunState& run, const std::string& path) {
  if (!run.confine_paths) return path;
  std::string plain = path;
  std::replace(plain.begin(), plain.end(), '/', '_');
  if (plain.empty() || plain == "." || plain == "..") plain = "_" + plain;
  return plain;
}
