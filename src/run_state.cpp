// run_state.cpp: the path of a file in the run's folder, and the name of the source being read.
#include "run_state.hpp"

std::string path_in_run(const RunState& run, const std::string& path) {
  if (run.folder.empty() || (!path.empty() && path[0] == '/')) return path;
  if (path.empty()) return run.folder;
#ifdef _WIN32
  if (path[0] == '\\' || (path.size() > 1 && path[1] == ':')) return path;
#endif
  return run.folder + "/" + path;
}

const char* source_name(const RunState& run) {
  if (run.position.included_name != nullptr) return run.position.included_name;
  const int32_t file = run.position.file_number;
  if (run.command.patch_file_count > 0 && file >= 0 && file <= run.command.patch_file_count &&
      static_cast<std::size_t>(file) < run.command.files.size())
    return run.command.files[static_cast<std::size_t>(file)].c_str();
  return nullptr;
}
