// front/include_file.cpp: opening and reading an included file. A relative path is taken
// from the directory of the file that names it; fuzzing confines it like every source path.
#include "front/include_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.hpp"
#include "directives/rom_directives.hpp"
#include "file_search.hpp"
#include "front/line_reader.hpp"
#include "front/source_reader.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "platform/file_identity.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/symbol_table.hpp"

void start_pass_includes(FrontRun& run) {
  run.includes.pending.clear();
  run.includes.count = 0;
  run.includes.depth = 0;
  run.includes.being_read.clear();
}

void begin_reading(FrontRun& run, const std::string& path) {
  run.includes.being_read.push_back(identity_of(path_in_run(run, path)));
}

void end_reading(FrontRun& run) {
  if (!run.includes.being_read.empty()) run.includes.being_read.pop_back();
}

void do_include(FrontRun& run, const char*& at) {
  if (!run.fields.label.empty()) install(run, run.fields.label, run.emitter.pc);
  show_address(run, false);
  if (*at == '\0' || *at == ';') {
    error(run, "Missing file name");
    return;
  }
  std::string named;
  if (*at == '"') {
    const char* after = read_quoted(run, at, named, "Include path is too long");
    if (after == nullptr) return;
    at = after;
  } else {
    // Unquoted, the name runs to the first blank or comment.
    const char* end = at;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != ';') ++end;
    named.assign(at, end);
    at = end;
  }
  run.includes.pending = named;
}

void read_pending_include(FrontRun& run) {
  const std::string named = std::move(run.includes.pending);
  run.includes.pending.clear();
  // Both limits hold in pass 1 already, so pass 2 never meets them.
  if (run.includes.depth >= INCLUDE_DEPTH_MAX) {
    error(run, "Includes nested deeper than %d", INCLUDE_DEPTH_MAX);
    return;
  }
  if (run.includes.count >= INCLUDE_FILES_MAX) {
    error(run, "More than %d includes", INCLUDE_FILES_MAX);
    return;
  }
  // Each include gets its own file number, in reading order, so that the forward references
  // of a file included twice are told apart and pass 2 numbers them as pass 1 did.
  const FoundFile found = find_named_file(run, named, "include");
  if (found.path.empty()) {
    error(run, "%s", found.error.c_str());
    return;
  }
  const std::string& path = found.path;
  const std::optional<FileIdentity> identity = identity_of(path_in_run(run, path));
  if (identity && std::find(run.includes.being_read.begin(), run.includes.being_read.end(),
                            identity) != run.includes.being_read.end()) {
    error(run, "Recursive include of \"%s\"", named.c_str());
    return;
  }
  const int32_t number = run.command.patch_file_count + ++run.includes.count;
  SourceReader source;
  if (!source.open(run, number, path)) {
    error(run, "Can't open include file \"%s\" - %s", path.c_str(), std::strerror(errno));
    return;
  }
  note_included_input(run, path);
  const int32_t including = run.position.file_number;
  // The file starts in the syntax of its include line; a syntax line in it ends with it.
  const Syntax including_syntax = run.position.syntax;
  run.position.file_number = number;
  ++run.includes.depth;
  source.stack_on_top(run.position, path.c_str());
  begin_reading(run, path);
  read_source(run, source);
  end_reading(run);
  source.close();
  --run.includes.depth;
  run.position.file_number = including;
  run.position.syntax = including_syntax;
}
