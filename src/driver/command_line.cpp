// driver/command_line.cpp: long options, combinable short letters, help, version and usage texts.
// Long options are matched whole first; anything else after one '-' is a run of letters.
#include "driver/command_line.hpp"

#include <cstdio>

#include "diagnostics.hpp"
#include "options.hpp"
#include "run_state.hpp"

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
    "\n",
    "Short options may be combined, e.g. -wlS\n",
    "\n",
};

// Applies one option argument; returns the text it asks for, if any.
ShownText apply_option(const std::string& arg) {
  for (const LongOption& option : long_options) {
    if (arg != option.name) continue;
    if (option.flag == nullptr) return static_cast<ShownText>(option.value);
    g_options.*option.flag = option.value != 0;
    return NO_TEXT;
  }
  if (arg.size() > 1 && arg[1] == '-') fatal("Unknown long option \"%s\"", arg.c_str());
  for (std::size_t i = 1; i < arg.size(); ++i) {
    const char letter = arg[i];
    const ShortOption* found = nullptr;
    for (const ShortOption& option : short_options)
      if (option.letter == letter) found = &option;
    if (found == nullptr) {
      if (letter == 'd') fatal("Unknown option \"-%c\" - did you mean \"-D\" perhaps?", letter);
      fatal("Unknown option \"-%c\"", letter);
    }
    if (found->flag == nullptr) return HELP_TEXT;
    g_options.*found->flag = true;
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
  std::fprintf(stderr, "Usage: %s [options] [files]   (try \"%s -h\" for more info)\n",
               ProgName.c_str(), ProgName.c_str());
}

void help() {
  std::fprintf(stderr, help_lines[0], ProgName.c_str());
  for (std::size_t i = 1; i < std::size(help_lines); ++i) std::fputs(help_lines[i], stderr);
}

void version() { std::printf("cartpatch %s\n", CARTPATCH_VERSION); }

bool parse_options(const std::vector<std::string>& args, std::vector<std::string>& files) {
  std::size_t next = 1;
  while (next < args.size() && !args[next].empty() && args[next][0] == '-') {
    const ShownText shown = apply_option(args[next]);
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
