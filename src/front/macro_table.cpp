// front/macro_table.cpp: the macros of the pass and the reading of a definition. A name is
// looked up only when it is no instruction or directive, so macros cost nothing elsewhere.
#include "front/macro_table.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "diagnostics.hpp"
#include "front/line_reader.hpp"
#include "front/mnemonic_index.hpp"
#include "m6809/registers.hpp"
#include "run_state.hpp"
#include "symbols/name_chars.hpp"

namespace {

// Reads the name at at into name; false when no name starts there.
bool read_name(const char*& at, std::string& name) {
  const char* const start = at;
  if (!is_name_start(static_cast<unsigned char>(*at))) return false;
  while (is_name_char(static_cast<unsigned char>(*at))) ++at;
  name.assign(start, at);
  return true;
}

// Reads the parameter list at at into params, reporting what is wrong; false after a report.
bool read_params(FrontRun& run, const char*& at, std::vector<std::string>& params) {
  if (*at == '\0' || *at == ';' || *at == ' ' || *at == '\t') return true;
  for (;;) {
    std::string name;
    if (!read_name(at, name)) {
      error(run, "Macro parameter name expected: %s", at);
      return false;
    }
    // A register name stands in operands of its own (,x  tfr a,b): as09 refuses it.
    if (regnum(run, name.c_str()) != REG_NONE) {
      error(run, "Macro parameter \"%s\" is named like a register", name.c_str());
      return false;
    }
    if (std::find(params.begin(), params.end(), name) != params.end()) {
      error(run, "Macro parameter \"%s\" named twice", name.c_str());
      return false;
    }
    params.push_back(std::move(name));
    if (*at != ',') return true;
    ++at;
  }
}

// Reports what makes name unfit for a macro; false after a report.
bool fit_name(FrontRun& run, std::string_view name) {
  if (name.empty()) {
    error(run, "Macro without a name");
    return false;
  }
  std::string lowered(name);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (MnemonicIndex::instance().find(lowered) != nullptr) {
    error(run, "\"%.*s\" is an instruction or a directive, not a macro name",
          static_cast<int>(name.size()), name.data());
    return false;
  }
  if (const Macro* earlier = find_macro(run, name)) {
    error(run, "Macro \"%.*s\" is defined already (\"%s\", Line %d)", static_cast<int>(name.size()),
          name.data(), earlier->file.c_str(), earlier->line);
    return false;
  }
  return true;
}

}  // namespace

void start_pass_macros(FrontRun& run) {
  run.macros.table.clear();
  run.macros.defining.reset();
}

void begin_macro_definition(FrontRun& run, std::string_view name, const char*& at) {
  MacroDefinition definition;
  definition.macro.name = name;
  definition.macro.line = run.position.line_number;
  const char* file = source_name(run);
  definition.macro.file = file != nullptr ? file : "";
  definition.macro.syntax = run.position.syntax;
  definition.keep = fit_name(run, name) && read_params(run, at, definition.macro.params);
  if (!definition.keep) at += std::char_traits<char>::length(at);
  run.macros.defining = std::move(definition);
}

bool defining_macro(FrontRun& run) { return run.macros.defining.has_value(); }

void take_definition_line(FrontRun& run, std::size_t text_length, bool statement) {
  MacroDefinition& definition = *run.macros.defining;
  if (statement && run.fields.op == "macro") {
    if (definition.inner_open == 0)
      error(run, "Macro definition inside the definition of \"%s\"", definition.macro.name.c_str());
    ++definition.inner_open;
    return;
  }
  if (statement && run.fields.op == "endm") {
    if (definition.inner_open > 0) {
      --definition.inner_open;
      return;
    }
    if (!run.fields.label.empty()) error(run, "endm takes no label");
    if (definition.keep) {
      std::string name = definition.macro.name;
      run.macros.table.emplace(std::move(name), std::move(definition.macro));
    }
    run.macros.defining.reset();
    return;
  }
  if (definition.inner_open == 0)
    definition.macro.body.push_back(
        {std::string(run.position.line, text_length), run.position.line_number});
}

void end_file_definitions(FrontRun& run) {
  if (!run.macros.defining) return;
  error(run, "No endm for the macro \"%s\" of line %d", run.macros.defining->macro.name.c_str(),
        run.macros.defining->macro.line);
  run.macros.defining.reset();
}

const Macro* find_macro(FrontRun& run, std::string_view name) {
  const auto found = run.macros.table.find(name);
  return found != run.macros.table.end() ? &found->second : nullptr;
}

std::vector<std::string_view> macro_names(FrontRun& run) {
  std::vector<std::string_view> names;
  names.reserve(run.macros.table.size());
  for (const auto& entry : run.macros.table) names.emplace_back(entry.first);
  return names;
}
