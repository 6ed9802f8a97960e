// driver/command_line.cpp: long options, combinable short letters, help, version and usage texts.
// Long options are matched whole first; anything else after one '-' is a run of letters.
#include "driver/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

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
    "   --disassemble=RANGE     Write START[-END] of the image as source\n",
    "\n",
    "Short options may be combined, e.g. -wlS\n",
    "\n",
};

constexpr char DEFINE_OPTION[] = "--define=";
constexpr char DISASSEMBLE_OPTION[] = "--disassemble=";
constexpr char INCLUDE_DIR_OPTION[] = "--include-dir=";
constexpr char SYNTAX_OPTION[] = "--syntax=";

// --syntax=NAME: the syntax every patch file starts in.
void choose_syntax(Run& run, const std::string& name) {
  const std::optional<Syntax> chosen = syntax_named(name);
  if (!chosen) fatal("Unknown syntax \"%s\" in --syntax (classic or as09)", name.c_str());
  run.options.syntax = *chosen;
}

// The value of c as a digit: 0-9, then a-z and A-Z as 10-35; 36 for anything else.
uint32_t digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A' + 10);
  return 36;
}

// Reads a number as a patch in the given syntax writes one, with an optional leading '-':
// decimal, $hex, %binary or @octal, and in the as09 syntax also 0x hex, 0b binary and
// base#digits (bases 2-36). Returns false for anything else.
bool read_define_value(std::string_view text, Syntax syntax, int32_t& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  uint32_t base = 10;
  const bool as09_numbers = syntax_rules(syntax).expressions == ExpressionReader::precedence;
  if (!text.empty() && (text[0] == '$' || text[0] == '%' || text[0] == '@')) {
    base = text[0] == '$' ? 16 : text[0] == '%' ? 2 : 8;
    text.remove_prefix(1);
  } else if (as09_numbers && text.size() > 2 && text[0] == '0' &&
             (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (as09_numbers && text.size() > 2 && text[0] == '0' &&
             (text[1] == 'b' || text[1] == 'B')) {
    base = 2;
    text.remove_prefix(2);
  } else if (const std::size_t hash = text.find('#');
             as09_numbers && hash != std::string_view::npos) {
    // The base, 2-36, in decimal digits.
    const std::string_view written_base = text.substr(0, hash);
    if (written_base.empty() || written_base.size() > 2 ||
        !std::all_of(written_base.begin(), written_base.end(),
                     [](char c) { return digit_value(c) < 10; }))
      return false;
    base = 0;
    for (const char c : written_base) base = base * 10 + digit_value(c);
    if (base < 2 || base > 36) return false;
    text.remove_prefix(hash + 1);
  }
  if (text.empty()) return false;
  uint32_t number = 0;
  for (const char c : text) {
    const uint32_t digit = digit_value(c);
    if (digit >= base) return false;
    number = number * base + digit;
  }
  value = static_cast<int32_t>(negative ? 0u - number : number);
  return true;
}

// Reads an address as the command line writes one: decimal, $hex or 0xhex, at most 8 digits.
bool read_address(const std::string& text, uint32_t& value) {
  std::size_t at = 0;
  uint32_t base = 10;
  if (text.rfind('$', 0) == 0) {
    base = 16;
    at = 1;
  } else if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) {
    base = 16;
    at = 2;
  }
  if (at == text.size() || text.size() - at > 8) return false;
  value = 0;
  for (; at < text.size(); ++at) {
    const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(text[at])));
    const uint32_t digit = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : 99;
    if (digit >= base) return false;
    value = value * base + digit;
  }
  return true;
}

// --disassemble=START[-END]: END included; without it, to the end of the image.
void choose_disassembly(Run& run, const std::string& range) {
  DisassemblyRange& chosen = run.options.disassemble;
  const std::size_t dash = range.find('-');
  chosen.to_end = dash == std::string::npos;
  const bool read = read_address(range.substr(0, dash), chosen.start) &&
                    (chosen.to_end || read_address(range.substr(dash + 1), chosen.last));
  if (!read || (!chosen.to_end && chosen.last < chosen.start))
    fatal("Bad range in --disassemble=%s (START[-END], e.g. $0018-$0040)", range.c_str());
  chosen.asked = true;
}

// -d NAME[=VALUE]: NAME is checked at once; its value (1 when none is given) is read once the
// options are (read_define_values), so that --syntax may stand before or after it.
void add_define(Run& run, const std::string& written) {
  const std::size_t equals = written.find('=');
  const std::string name = written.substr(0, equals);
  const bool name_ok = !name.empty() && is_name_start(static_cast<unsigned char>(name[0])) &&
                       std::all_of(name.begin(), name.end(), [&](char c) {
                         return is_name_char(static_cast<unsigned char>(c));
                       });
  if (!name_ok) fatal("Bad name in -d %s", written.c_str());
  run.command.defines.push_back({name, 1, written});
}

// Reads the value of each -d in command-line order, as the syntax the run starts in writes
// numbers, and refuses a name defined twice.
void read_define_values(Run& run) {
  for (auto d = run.command.defines.begin(); d != run.command.defines.end(); ++d) {
    const std::size_t equals = d->written.find('=');
    if (equals != std::string::npos &&
        !read_define_value(std::string_view(d->written).substr(equals + 1), run.options.syntax,
                           d->value))
      fatal("Bad value in -d %s", d->written.c_str());
    for (auto earlier = run.command.defines.begin(); earlier != d; ++earlier)
      if (earlier->name == d->name)
        fatal("%s is defined twice on the command line: -d %s and -d %s", d->name.c_str(),
              earlier->written.c_str(), d->written.c_str());
  }
}

// Applies the option argument args[next]; an option that takes a value may take the next
// argument too, moving next on. Returns the text the option asks for, if any.
ShownText apply_option(Run& run, const std::vector<std::string>& args, std::size_t& next) {
  const std::string& arg = args[next];
  for (const LongOption& option : long_options) {
    if (arg != option.name) continue;
    if (option.flag == nullptr) return static_cast<ShownText>(option.value);
    run.options.*option.flag = option.value != 0;
    return NO_TEXT;
  }
  if (arg.rfind(DEFINE_OPTION, 0) == 0) {
    add_define(run, arg.substr(sizeof DEFINE_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.rfind(INCLUDE_DIR_OPTION, 0) == 0) {
    run.command.include_dirs.push_back(arg.substr(sizeof INCLUDE_DIR_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.rfind(DISASSEMBLE_OPTION, 0) == 0) {
    choose_disassembly(run, arg.substr(sizeof DISASSEMBLE_OPTION - 1));
    return NO_TEXT;
  }
  if (arg.rfind(SYNTAX_OPTION, 0) == 0) {
    choose_syntax(run, arg.substr(sizeof SYNTAX_OPTION - 1));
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
        add_define(run, value);
      else
        run.command.include_dirs.push_back(value);
      return NO_TEXT;
    }
    const ShortOption* found = nullptr;
    for (const ShortOption& option : short_options)
      if (option.letter == letter) found = &option;
    if (found == nullptr) fatal("Unknown option \"-%c\"", letter);
    if (found->flag == nullptr) return HELP_TEXT;
    run.options.*found->flag = true;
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

void usage(Run& run) {
  stderr_printf(run, "Usage: %s [options] [files]   (try \"%s -h\" for more info)\n",
                run.command.program_name.c_str(), run.command.program_name.c_str());
}

void help(Run& run) {
  stderr_printf(run, help_lines[0], run.command.program_name.c_str());
  for (std::size_t i = 1; i < std::size(help_lines); ++i)
    stderr_write(run, help_lines[i], std::strlen(help_lines[i]));
}

void version() { std::printf("cartpatch %s\n", CARTPATCH_VERSION); }

bool parse_options(Run& run, const std::vector<std::string>& args,
                   std::vector<std::string>& files) {
  std::size_t next = 1;
  while (next < args.size() && !args[next].empty() && args[next][0] == '-') {
    const ShownText shown = apply_option(run, args, next);
    if (shown != NO_TEXT) read_define_values(run);
    if (shown == HELP_TEXT) help(run);
    if (shown == VERSION_TEXT) version();
    if (shown != NO_TEXT) return false;
    ++next;
    if (next == args.size()) {
      read_define_values(run);
      fatal("No files specified?");
    }
  }
  read_define_values(run);
  files.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
  if (files.size() == 1 && !run.options.disassemble.asked)
    fatal("Need at least one bin file to patched and one patch file to apply to the bin.");
  return true;
}
