// driver/command_line.cpp: long options, combinable short letters, help, version and usage texts.
// Long options are matched whole first; anything else after one '-' is a run of letters.
#include "driver/command_line.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "diagnostics.hpp"
#include "file_search.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/name_chars.hpp"

namespace {

// The texts an option shows in place of a run; NO_TEXT for an option that sets a flag.
enum ShownText { NO_TEXT, HELP_TEXT, VERSION_TEXT };

struct LongOption {
  const char* name;
  bool Options::*flag;  // nullptr for --help and --version
  int value;            // the flag's new value, or the ShownText of --help and --version
};

const LongOption long_options[] = {
    // clang-format off
    // name           flag                        value
    {"--debug",     &Options::debug,         1},
    {"--help",      nullptr,                 HELP_TEXT},
    {"--list",      &Options::listing,       1},
    {"--nolist",    &Options::listing,       0},
    {"--cycles",    &Options::cycles,        1},
    {"--nocycles",  &Options::cycles,        0},
    {"-symbols",    &Options::symbols,       1},
    {"-nosymbols",  &Options::symbols,       0},
    {"--symbols",   &Options::symbols,       1},
    {"--nosymbols", &Options::symbols,       0},
    {"--cref",      &Options::xref,          1},
    {"--xref",      &Options::xref,          1},
    {"--nocref",    &Options::xref,          0},
    {"--noxref",    &Options::xref,          0},
    {"--bin",       &Options::raw_bytes,     1},
    {"--nobin",     &Options::raw_bytes,     0},
    {"--s19",       &Options::srecords,      1},
    {"--nos19",     &Options::srecords,      0},
    {"--warn",      &Options::trailing_text, 1},
    {"--nowarn",    &Options::trailing_text, 0},
    {"--quiet",     &Options::quiet,         1},
    {"--strict",    &Options::strict,        1},
    {"--ips",       &Options::ips,           1},
    {"--noips",     &Options::ips,           0},
    {"--bps",       &Options::bps,           1},
    {"--nobps",     &Options::bps,           0},
    {"--map",       &Options::change_map,    1},
    {"--nomap",     &Options::change_map,    0},
    {"--version",   nullptr,                 VERSION_TEXT},
    // clang-format on
};

struct ShortOption {
  char letter;
  bool Options::*flag;  // nullptr for -h
};

const ShortOption short_options[] = {
    // clang-format off
    {'D', &Options::debug},   {'h', nullptr},              {'l', &Options::listing},
    {'c', &Options::cycles},  {'s', &Options::symbols},    {'x', &Options::xref},
    {'b', &Options::raw_bytes}, {'S', &Options::srecords}, {'w', &Options::trailing_text},
    {'q', &Options::quiet},   {'m', &Options::change_map},
    // clang-format on
};

const char* const help_lines[] = {
    "syntax: %s [options] bin_file [patch_files]\n",
    "\n",
    "Patch a binary (rom) file with one or more assembly patches.\n",
    "\n",
    "   Long Options   Short Options\n",
    "   --debug        -D\n",
    "   --help         -h\n",
    "   --[no]list     -l       Create a .lst output file\n",
    "   --[no]cycles   -c       Include cycle count in listing\n",
    "   --[no]symbols  -s       Generate a .sym symbox file\n",
    "   --xref         -x       Create a .crf cross-reference file\n",
    "   --bin          -b       Generate a binary image\n",
    "   --s19          -S       Create a Motorola S-record output file\n",
    "   --warn         -w       Print warning messages\n",
    "   --quiet        -q       Suppress info messages\n",
    "   --strict                Treat warnings as errors\n",
    "   --[no]ips               Create an .ips patch file\n",
    "   --[no]bps               Create a .bps patch file\n",
    "   --[no]map      -m       Create a .map file of the changed bytes\n",
    "   --version               Show the version number\n",
    "   --syntax=NAME           Read sources in the classic or as09 syntax\n",
    "   --include-dir  -I       Search DIR for included files\n",
    "   --define       -d       Define NAME or NAME=VALUE before the first line\n",
    "\n",
    "Short options may be combined, e.g. -wlS\n",
    "\n",
};

constexpr char DEFINE_OPTION[] = "--define=";
constexpr char INCLUDE_DIR_OPTION[] = "--include-dir=";
constexpr char SYNTAX_OPTION[] = "--syntax=";

// --syntax=NAME: the syntax every patch file starts in.
void choose_syntax(const std::string& name) {
  const std::optional<Syntax> chosen = syntax_named(name);
  if (!chosen) fatal("Unknown syntax \"%s\" in --syntax (classic or as09)", name.c_str());
  this_run().options.syntax = *chosen;
}

// Reads a number as a patch writes one: decimal, $hex, %binary or @octal, with an optional
// leading '-', and nothing else. Returns false for anything else.
bool read_define_value(const std::string& text, int32_t& value) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  uint32_t base = 10;
  if (at < text.size() && (text[at] == '$' || text[at] == '%' || text[at] == '@')) {
    base = text[at] == '$' ? 16 : text[at] == '%' ? 2 : 8;
    ++at;
  }
  if (at == text.size()) return false;
  uint32_t number = 0;
  for (; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    uint32_t digit = base;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit >= base) return false;
    number = number * base + digit;
  }
  value = static_cast<int32_t>(negative ? 0u - number : number);
  return true;
}

// -d NAME[=VALUE]: NAME is defined as VALUE (1 when none is given) before the first line.
void add_define(const std::string& written) {
  const std::size_t equals = written.find('=');
  const std::string name = written.substr(0, equals);
  const bool name_ok = !name.empty() && is_name_start(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                         return is_name_char(static_cast<unsigned char>(c));
                       });
  if (!name_ok) fatal("Bad name in -d %s", written.c_str());
  int32_t value = 1;
  if (equals != std::string::npos && !read_define_value(written.substr(equals + 1), value))
    fatal("Bad value in -d %s", written.c_str());
  for (const CommandLineDefine& earlier : this_run().command.defines)
    if (earlier.name == name)
      fatal("%s is defined twice on the command line: -d %s and -d %s", name.c_str(),
            earlier.written.c_str(), written.c_str());
  this_run().command.defines.push_back({name, value, written});
}

// Applies the option argument args[next]; an option that takes a value may take the next
// argument too, moving next on. Returns the text the option asks for, if any.
ShownText apply_option(const std::vector<std::string>& args, std::size_t& next) {
  const std::string& arg = args[next];
  for (const LongOption& option : long_options) {
    if (arg != option.name) continue;
    if (option.flag == nullptr) return static_cast<ShownText>(option.value);
    this_run().options.*option.flag = option.value != 0;
    return NO_TEXT;
  }
  if (arg.rfind(DEFINE_OPTION, 0) == 0) {
    add_define(arg.substr(sizeof DEFINE_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.rfind(INCLUDE_DIR_OPTION, 0) == 0) {
    this_run().command.include_dirs.push_back(arg.substr(sizeof INCLUDE_DIR_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.rfind(SYNTAX_OPTION, 0) == 0) {
    choose_syntax(arg.substr(sizeof SYNTAX_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.size() > 1 && arg[1] == '-') fatal("Unknown long option \"%s\"", arg.c_str());
  for (std::size_t i = 1; i < arg.size(); ++i) {
    const char letter = arg[i];
    if (letter == 'd' || letter == 'I') {
      // The rest of the argument is the value, or else the next argument is.
      std::string value;
      if (i + 1 < arg.size()) {
        value = arg.substr(i + 1);
      } else {
        if (next + 1 == args.size())
          fatal(letter == 'd' ? "Missing NAME after -d" : "Missing DIR after -I");
        value = args[++next];
      }
      if (letter == 'd')
        add_define(value);
      else
        this_run().command.include_dirs.push_back(value);
      return NO_TEXT;
    }
    const ShortOption* found = nullptr;
    for (const ShortOption& option : short_options)
      if (option.letter == letter) found = &option;
    if (found == nullptr) fatal("Unknown option \"-%c\"", letter);
    if (found->flag == nullptr) return HELP_TEXT;
    this_run().options.*found->flag = true;
  }
  return NO_TEXT;
}

}  // namespace

std::string program_name(const std::string& argv0) {
  for (const char separator : {'/', '\\', ':'}) {
    const std::size_t at = argv0.rfind(separator);
    if (at != std::string::npos) return argv0.substr(at + 1);
  }
  return argv0;
}

void usage() {
  stderr_printf("Usage: %s [options] [files]   (try \"%s -h\" for more info)\n",
                this_run().command.program_name.c_str(), this_run().command.program_name.c_str());
}

void help() {
  stderr_printf(help_lines[0], this_run().command.program_name.c_str());
  for (std::size_t i = 1; i < std::size(help_lines); ++i)
    stderr_write(help_lines[i], std::strlen(help_lines[i]));
}

void version() { std::printf("cartpatch %s\n", CARTPATCH_VERSION); }

bool parse_options(const std::vector<std::string>& args, std::vector<std::string>& files) {
  std::size_t next = 1;
  while (next < args.size() && !args[next].empty() && args[next][0] == '-') {
    const ShownText shown = apply_option(args, next);
    if (shown == HELP_TEXT) help();
    if (shown == VERSION_TEXT) version();
    if (shown != NO_TEXT) return false;
    ++next;
    if (next == args.size()) fatal("No files specified?");
  }
  files.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
  if (files.size() == 1)
    fatal("Need at least one bin file to patched and one patch file to apply to the bin.");
  return true;
}
