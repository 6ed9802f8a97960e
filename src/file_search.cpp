// file_search.cpp: finding the files a source names. Paths are joined with '/', which every
// system the tool runs on accepts; the platform layer lists a folder to match letter case.
#include "file_search.hpp"

#include <algorithm>
#include <string_view>

#include "ascii_case.hpp"
#include "confined_path.hpp"
#include "platform/folders.hpp"
#include "run_state.hpp"

namespace {

// The folder part of the source being read, with its separator, or "" for the current
// directory.
std::string folder_of_current_source(const RunState& run) {
  const char* current = source_name(run);
  return current == nullptr ? "" : folder_part(current);
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || is_separator(folder.back()) || folder.size() == root_length(folder))
    return folder + name;
  return folder + "/" + name;
}

// Follows name from folder one part at a time, each part taken as the one entry that matches
// it up to letter case. Returns the path found, "" when some part matches nothing; sets
// ambiguous to the error naming the entries when a part matches more than one.
std::string match_ignoring_case(const RunState& run, const std::string& folder,
                                const std::string& name, std::string& ambiguous) {
  std::string at = folder;
  std::size_t start = 0;
  if (folder.empty()) {
    start = root_length(name);
    at = name.substr(0, start);
  }
  while (start <= name.size()) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == "." || part == "..") {
      at = joined(at, part);
      continue;
    }
    std::vector<std::string> matches;
    for (std::string& entry : folder_entries(path_in_run(run, at)))
      if (same_but_case(entry, part)) matches.push_back(std::move(entry));
    if (matches.empty()) return "";
    if (matches.size() > 1) {
      std::sort(matches.begin(), matches.end());
      ambiguous =
          "\"" + part + "\" matches more than one file in \"" + (at.empty() ? "." : at) + "\":";
      for (const std::string& match : matches) ambiguous += " \"" + match + "\"";
      return "";
    }
    at = joined(at, matches.front());
  }
  return at;
}

}  // namespace

FoundFile find_named_file(const RunState& run, const std::string& written, const char* kind) {
  std::string named = written;
  std::replace(named.begin(), named.end(), '\\', '/');
  std::vector<std::string> places;
  if (root_length(named) > 0) {
    places.emplace_back("");
  } else {
    places.push_back(folder_of_current_source(run));
    places.insert(places.end(), run.command.include_dirs.begin(), run.command.include_dirs.end());
    places.emplace_back("");
  }
  std::string tried;
  std::vector<std::string> seen;
  for (const std::string& place : places) {
    // A fuzzing run keeps every path a plain name in its scratch directory.
    const std::string exact = confined_path(run, joined(place, named));
    if (std::find(seen.begin(), seen.end(), exact) != seen.end()) continue;
    seen.push_back(exact);
    if (!tried.empty()) tried += ", ";
    tried += "\"" + exact + "\"";
    if (path_exists(path_in_run(run, exact))) return {exact, ""};
    std::string ambiguous;
    const std::string matched = run.confine_paths
                                    ? match_ignoring_case(run, "", exact, ambiguous)
                                    : match_ignoring_case(run, place, named, ambiguous);
    if (!ambiguous.empty()) return {"", ambiguous};
    if (!matched.empty()) return {matched, ""};
  }
  return {"", std::string("Can't find ") + kind + " file \"" + written + "\" - tried " + tried};
}

void note_included_input(RunState& run, const std::string& path) {
  if (run.pass == 1) run.included_paths.push_back(path);
}
