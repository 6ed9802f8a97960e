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

void start_pass_includes() {
  front_run().includes.pending.clear();
  front_run().includes.count = 0;
  front_run().includes.depth = 0;
  front_run().includes.being_read.clear();
}

void begin_reading(const std::string& path) {
  front_run().includes.being_read.push_back(identity_of(path_in_run(this_run(), path)));
}

void end_reading() {
  if (!front_run().includes.being_read.empty()) front_run().includes.being_read.pop_back();
}

void do_include(const char*& at) {
  if (!front_run().fields.label.empty())
    install(symbols_run(), front_run().fields.label, output_run().emitter.pc);
  show_address(output_run(), false);
  if (*at == '\0' || *at == ';') {
    error(this_run(), "Missing file name");
    return;
  }
  std::string named;
  if (*at == '"') {
    const char* after = read_quoted(directives_run(), at, named, "Include path is too long");
    if (after == nullptr) return;
    at = after;
  } else {
    // Unquoted, the name runs to the first blank or comment.
    const char* end = at;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != ';') ++end;
    named.assign(at, end);
    at = end;
  }
  front_run().includes.pending = named;
}

void read_pending_include() {
  const std::string named = std::move(front_run().includes.pending);
  front_run().includes.pending.clear();
  // Both limits hold in pass 1 already, so pass 2 never meets them.
  if (front_run().includes.depth >= INCLUDE_DEPTH_MAX) {
    error(this_run(), "Includes nested deeper than %d", INCLUDE_DEPTH_MAX);
    return;
  }
  if (front_run().includes.count >= INCLUDE_FILES_MAX) {
    error(this_run(), "More than %d includes", INCLUDE_FILES_MAX);
    return;
  }
  // Each include gets its own file number, in reading order, so that the forward references
  // of a file included twice are told apart and pass 2 numbers them as pass 1 did.
  const FoundFile found = find_named_file(this_run(), named, "include");
  if (found.path.empty()) {
    error(this_run(), "%s", found.error.c_str());
    return;
  }
  const std::string& path = found.path;
  const std::optional<FileIdentity> identity = identity_of(path_in_run(this_run(), path));
  if (identity &&
      std::find(front_run().includes.being_read.begin(), front_run().includes.being_read.end(),
                identity) != front_run().includes.being_read.end()) {
    error(this_run(), "Recursive include of \"%s\"", named.c_str());
    return;
  }
  const int32_t number = this_run().command.patch_file_count + ++front_run().includes.count;
  SourceReader source;
  if (!source.open(number, path)) {
    error(this_run(), "Can't open include file \"%s\" - %s", path.c_str(), std::strerror(errno));
    return;
  }
  note_included_input(this_run(), path);
  const int32_t including = this_run().position.file_number;
  // The file starts in the syntax of its include line; a syntax line in it ends with it.
  const Syntax including_syntax = this_run().position.syntax;
  this_run().position.file_number = number;
  ++front_run().includes.depth;
  source.stack_on_top(path.c_str());
  begin_reading(path);
  read_source(source);
  end_reading();
  source.close();
  --front_run().includes.depth;
  this_run().position.file_number = including;
  this_run().position.syntax = including_syntax;
}
