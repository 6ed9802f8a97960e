// driver/command_line_test.cpp: the program name, usage, help and version texts, the options
// and their fatal messages. Flags are read from parse_options; messages from in-process runs.
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "driver/command_line.hpp"
#include "driver/run.hpp"
#include "options.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

const std::string HELP_TEXT =
    "syntax: cartpatch [options] bin_file [patch_files]\n"
    "\n"
    "Patch a binary (rom) file with one or more assembly patches.\n"
    "\n"
    "   Long Options   Short Options\n"
    "   --debug        -D\n"
    "   --help         -h\n"
    "   --[no]list     -l       Create a .lst output file\n"
    "   --[no]cycles   -c       Include cycle count in listing\n"
    "   --[no]symbols  -s       Generate a .sym symbox file\n"
    "   --xref         -x       Create a .crf cross-reference file\n"
    "   --bin          -b       Generate a binary image\n"
    "   --s19          -S       Create a Motorola S-record output file\n"
    "   --warn         -w       Print warning messages\n"
    "   --quiet        -q       Suppress info messages\n"
    "   --strict                Treat warnings as errors\n"
    "   --[no]ips               Create an .ips patch file\n"
    "   --[no]bps               Create a .bps patch file\n"
    "   --[no]map      -m       Create a .map file of the changed bytes\n"
    "   --version               Show the version number\n"
    "   --syntax=NAME           Read sources in the classic or as09 syntax\n"
    "   --include-dir  -I       Search DIR for included files\n"
    "   --define       -d       Define NAME or NAME=VALUE before the first line\n"
    "   --disassemble=RANGE     Write START[-END] of the image as source\n"
    "\n"
    "Short options may be combined, e.g. -wlS\n"
    "\n";

const std::string VERSION_TEXT = std::string("cartpatch ") + CARTPATCH_VERSION + "\n";

const std::string USAGE =
    "Usage: cartpatch [options] [files]   (try \"cartpatch -h\" for more info)\n";

class CommandLineTest : public AsmTest {
 protected:
  // The flags that are on, as their short letters in the order D l c s x b S w q m, then
  // i for --ips and p for --bps, which have no short letter.
  std::string flags_on() {
    std::string on;
    // clang-format off
    const std::pair<char, bool> flags[] = {{'D', run().options.debug}, {'l', run().options.listing},    {'c', run().options.cycles},
                                          {'s', run().options.symbols}, {'x', run().options.xref},    {'b', run().options.raw_bytes},
                                          {'S', run().options.srecords}, {'w', run().options.trailing_text},    {'q', run().options.quiet},
                                          {'m', run().options.change_map}, {'i', run().options.ips}, {'p', run().options.bps}};
    // clang-format on
    for (const auto& [letter, value] : flags)
      if (value) on += letter;
    return on;
  }

  // Parses args (after the program name) from fresh state; returns the flags that are on,
  // or the fatal message.
  std::string parse(const std::vector<std::string>& args,
                    std::vector<std::string>* files = nullptr) {
    reset_run();
    std::vector<std::string> argv{"cartpatch"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> found;
    try {
      testing::internal::CaptureStderr();
      const bool goes_on = parse_options(run(), argv, found);
      const std::string err = testing::internal::GetCapturedStderr();
      if (!goes_on) return "help";
      if (!err.empty()) return "stderr: " + err;
    } catch (const FatalError& failure) {
      testing::internal::GetCapturedStderr();
      return std::string("fatal: ") + failure.what();
    }
    if (files != nullptr) *files = found;
    return flags_on();
  }
};

TEST_F(CommandLineTest, ProgramNameIsTheLastPathPart) {
  struct Case {
    const char* argv0;
    const char* name;
  };
  const Case cases[] = {
      // clang-format off
      // argv0                 name
      {"cartpatch",            "cartpatch"},
      {"/usr/bin/cartpatch",   "cartpatch"},
      {"./cartpatch",          "cartpatch"},
      {"C:\\tools\\prog",      "prog"},
      {"C:prog",               "prog"},
      {"tools/x:y",            "x:y"},     // a '/' wins over a later ':'
      {"a\\b/c\\d",            "c\\d"},    // and over a later backslash
      {"dir/",                 ""},
      {"",                     ""},
      // clang-format on
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, program_name(c.argv0)) << c.argv0;
}

TEST_F(CommandLineTest, NoArgumentShowsUsage) {
  const RunResult r = run_tool({});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(USAGE, r.err);
}

TEST_F(CommandLineTest, HelpComesBeforeAnyArgumentCheck) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"-lh"}, {"-h", "rom.vec"}, {"-l", "--help", "x", "y"}}) {
    const RunResult r = run_tool(args);
    EXPECT_EQ(0, r.status) << args[0];
    EXPECT_EQ(HELP_TEXT, r.err) << args[0];
    EXPECT_FALSE(file_exists("Fwd_refs")) << args[0];
  }
}

// --version ends the run where it stands among the options, like --help: whatever follows it
// is not looked at, an option before it has been read (a bad one ends the run first), and
// after the ROM path it is a patch file's name.
TEST_F(CommandLineTest, VersionEndsTheRunWhereItStands) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // nullptr: no output; else "version"
    std::string err;
  };
  const std::string need_files =
      "cartpatch: Need at least one bin file to patched and one patch "
      "file to apply to the bin.\n\n";
  const Case cases[] = {
      // clang-format off
      {{"--version"},                         0, "version", ""},
      {{"--version", "-Z", "--nosuch"},       0, "version", ""},
      {{"--version", "rom.vec", "p.asm"},     0, "version", ""},
      {{"-l", "--nolist", "--version"},       0, "version", ""},
      {{"--version", "-h"},                   0, "version", ""},
      {{"-h", "--version"},                   0, nullptr,   HELP_TEXT},
      {{"-Z", "--version"},                   1, nullptr,   "cartpatch: Unknown option \"-Z\"\n\n"},
      {{"-version"},                          1, nullptr,   "cartpatch: Unknown option \"-v\"\n\n"},
      {{"--VERSION", "r", "p"},               1, nullptr,
       "cartpatch: Unknown long option \"--VERSION\"\n\n"},
      {{"rom.vec", "--version"},              1, nullptr,
       "cartpatch: Cannot open binary file \"rom.vec\" to be patched - No such file or "
       "directory\n\n"},
      {{"rom.vec"},                           1, nullptr,   need_files},
      // clang-format on
  };
  for (const Case& c : cases) {
    std::string tag;
    for (const std::string& a : c.args) tag += a + " ";
    SCOPED_TRACE(tag);
    testing::internal::CaptureStdout();
    const RunResult r = run_tool(c.args);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(c.out == nullptr ? "" : VERSION_TEXT, out);
    EXPECT_EQ(c.err, r.err);
    EXPECT_FALSE(file_exists("Fwd_refs"));
  }
}

// The ROM path ends the options: a later "--version" names a patch file.
TEST_F(CommandLineTest, VersionAfterTheRomIsAPatchFile) {
  std::vector<std::string> files;
  EXPECT_EQ("w", parse({"rom.vec", "--version"}, &files));
  EXPECT_EQ((std::vector<std::string>{"rom.vec", "--version"}), files);
}

// Every option line of the help text keeps the table's columns: the long name from column 4,
// the short letter (if any) from column 19, the description (if any) from column 28.
TEST_F(CommandLineTest, HelpOptionLinesKeepTheirColumns) {
  std::size_t start = 0;
  for (std::size_t end; (end = HELP_TEXT.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = HELP_TEXT.substr(start, end - start);
    if (line.rfind("   --", 0) != 0) continue;
    SCOPED_TRACE(line);
    const std::size_t name_end = line.find(' ', 3);
    // A long name without a short letter (--disassemble=RANGE) may run into the letter column.
    ASSERT_LE(name_end, 22u);
    const std::size_t letter = line.find_first_not_of(' ', name_end);
    if (letter == std::string::npos) continue;
    if (line[letter] == '-') {
      EXPECT_EQ(18u, letter);
      const std::size_t text = line.find_first_not_of(' ', letter + 2);
      if (text != std::string::npos) {
        EXPECT_EQ(27u, text);
      }
    } else {
      EXPECT_EQ(27u, letter);
    }
  }
}

TEST_F(CommandLineTest, HelpUsesTheProgramName) {
  reset_run();
  run().command.program_name = "pp";
  testing::internal::CaptureStderr();
  help(run());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ("syntax: pp [options] bin_file [patch_files]", err.substr(0, err.find('\n')));
}

TEST_F(CommandLineTest, OptionsSwitchFlags) {
  struct Case {
    std::vector<std::string> options;
    const char* on;  // flags on afterwards, in the order D l c s x b S w q m i p
  };
  const Case cases[] = {
      // clang-format off
      {{},                            "w"},
      {{"-D"},                        "Dw"},
      {{"-l"},                        "lw"},
      {{"-c"},                        "cw"},
      {{"-s"},                        "sw"},
      {{"-x"},                        "xw"},
      {{"-b"},                        "bw"},
      {{"-S"},                        "Sw"},
      {{"-q"},                        "wq"},
      {{"-lq"},                       "lwq"},
      {{"-wlS"},                      "lSw"},
      {{"-DlcsxbSwq"},                "DlcsxbSwq"},
      {{"-l", "-", "-c"},             "lcw"},   // a lone '-' holds no letter
      {{"--debug"},                   "Dw"},
      {{"--list"},                    "lw"},
      {{"--list", "--nolist"},        "w"},
      {{"--nolist", "--list"},        "lw"},
      {{"--cycles"},                  "cw"},
      {{"-c", "--nocycles"},          "w"},
      {{"-symbols"},                  "sw"},
      {{"-s", "-nosymbols"},          "w"},
      {{"--symbols"},                 "sw"},
      {{"-s", "--nosymbols"},         "w"},
      {{"--cref"},                    "xw"},
      {{"--xref"},                    "xw"},
      {{"-x", "--nocref"},            "w"},
      {{"--xref", "--noxref"},        "w"},
      {{"--bin"},                     "bw"},
      {{"-b", "--nobin"},             "w"},
      {{"--s19"},                     "Sw"},
      {{"-S", "--nos19"},             "w"},
      {{"--nowarn"},                  ""},
      {{"--nowarn", "--warn"},        "w"},
      {{"--nowarn", "-w"},            "w"},
      {{"--quiet"},                   "wq"},
      {{"-m"},                        "wm"},
      {{"-lm"},                       "lwm"},
      {{"-mqS"},                      "Swqm"},
      {{"--map"},                     "wm"},
      {{"-m", "--nomap"},             "w"},
      {{"--ips"},                     "wi"},
      {{"--ips", "--noips"},          "w"},
      {{"--bps"},                     "wp"},
      {{"--bps", "--nobps"},          "w"},
      {{"--ips", "--bps", "-m"},      "wmip"},
      // clang-format on
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("rom.vec");
    args.push_back("patch.asm");
    std::string tag;
    for (const std::string& o : c.options) tag += o + " ";
    EXPECT_EQ(c.on, parse(args)) << tag;
  }
}

TEST_F(CommandLineTest, FirstArgumentWithoutDashEndsTheOptions) {
  std::vector<std::string> files;
  EXPECT_EQ("lw", parse({"-l", "rom.vec", "-x", "--nosuch", "-"}, &files));
  EXPECT_EQ((std::vector<std::string>{"rom.vec", "-x", "--nosuch", "-"}), files);
}

TEST_F(CommandLineTest, BadOptionsAreFatal) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      // clang-format off
      {{"--quit", "r", "p"},        "Unknown long option \"--quit\""},
      {{"--", "r", "p"},            "Unknown long option \"--\""},
      {{"--LIST", "r", "p"},        "Unknown long option \"--LIST\""},
      {{"-d", "r", "p"},            "Need at least one bin file to patched and one patch file "
                                    "to apply to the bin."},                 // -d takes r
      {{"-l", "-d"},                "Missing NAME after -d"},
      {{"-d9", "r", "p"},           "Bad name in -d 9"},
      {{"-d", "=1", "r", "p"},      "Bad name in -d =1"},
      {{"-dA=", "r", "p"},          "Bad value in -d A="},
      {{"-dA=$G", "r", "p"},        "Bad value in -d A=$G"},
      {{"--define=A=1x", "r", "p"}, "Bad value in -d A=1x"},
      {{"-dA", "-dA=2", "r", "p"},  "A is defined twice on the command line: -d A and -d A=2"},
      {{"-z", "r", "p"},            "Unknown option \"-z\""},
      {{"-L", "r", "p"},            "Unknown option \"-L\""},
      {{"-M", "r", "p"},            "Unknown option \"-M\""},
      {{"-ips", "r", "p"},          "Unknown option \"-i\""},    // no short letter for --ips
      {{"--IPS", "r", "p"},         "Unknown long option \"--IPS\""},
      {{"-list", "r", "p"},         "Unknown option \"-i\""},  // -l, then the letter i
      {{"-l"},                      "No files specified?"},
      {{"-l", "-c"},                "No files specified?"},
      {{"--nolist"},                "No files specified?"},
      {{"-"},                       "No files specified?"},
      {{"rom.vec"},                 "Need at least one bin file to patched and one patch file "
                                    "to apply to the bin."},
      {{"-l", "rom.vec"},           "Need at least one bin file to patched and one patch file "
                                    "to apply to the bin."},
      // clang-format on
  };
  for (const Case& c : cases) {
    const RunResult r = run_tool(c.args);
    EXPECT_EQ(1, r.status) << c.args[0];
    EXPECT_EQ(std::string("cartpatch: ") + c.message + "\n\n", r.err) << c.args[0];
    EXPECT_FALSE(file_exists("Fwd_refs")) << c.args[0];
  }
}

// Letters take effect from left to right until the bad one stops the run.
TEST_F(CommandLineTest, LettersBeforeABadOneHaveTakenEffect) {
  EXPECT_EQ("fatal: Unknown option \"-z\"", parse({"-xz", "r", "p"}));
  EXPECT_EQ(1, run().options.xref);
  EXPECT_EQ("help", parse({"-qh", "r", "p"}));
  EXPECT_EQ(1, run().options.quiet);
}

// -d NAME[=VALUE], -dNAME[=VALUE] and --define=NAME[=VALUE]: each name once, with its value
// as a patch writes a number (1 when none is given), in command-line order.
TEST_F(CommandLineTest, DefinesTakeANameAndAValue) {
  EXPECT_EQ("xw", parse({"-d", "FAST", "-dLEVEL=$10", "--define=DEPTH=-2", "-xdBITS=%101", "-d",
                         "OCT=@17", "-d_x.y$=10", "rom.vec", "p.asm"}));
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"FAST", 1}, {"LEVEL", 16}, {"DEPTH", -2}, {"BITS", 5}, {"OCT", 15}, {"_x.y$", 10}};
  std::vector<std::pair<std::string, int32_t>> defined;
  for (const CommandLineDefine& d : run().command.defines) defined.emplace_back(d.name, d.value);
  EXPECT_EQ(expected, defined);
  EXPECT_EQ(1, run().options.xref);
}

// A value is read as the syntax the run starts in writes numbers, wherever --syntax stands:
// as09's 0x, 0b and base#digits are numbers there and nowhere else.
TEST_F(CommandLineTest, DefineValuesFollowTheStartingSyntax) {
  const struct {
    std::vector<std::string> args;
    int32_t value;
  } cases[] = {
      // clang-format off
      {{"-dV=0x10", "--syntax=as09", "r", "p"},   16},
      {{"--syntax=as09", "-dV=0x10", "r", "p"},   16},
      {{"-dV=0B101", "--syntax=as09", "r", "p"},  5},
      {{"-dV=16#fF", "--syntax=as09", "r", "p"},  255},
      {{"-dV=36#z", "--syntax=as09", "r", "p"},   35},
      {{"-dV=-0x10", "--syntax=as09", "r", "p"},  -16},
      {{"-dV=$10", "--syntax=as09", "r", "p"},    16},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ("w", parse(c.args)) << c.args[0];
    ASSERT_EQ(1u, run().command.defines.size()) << c.args[0];
    EXPECT_EQ(c.value, run().command.defines[0].value) << c.args[0];
  }
  const struct {
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      // clang-format off
      {{"-dV=0x10", "r", "p"},                     "Bad value in -d V=0x10"},
      {{"--syntax=as09", "-dV=0x10", "--syntax=classic", "r", "p"}, "Bad value in -d V=0x10"},
      {{"-dV=16#f", "r", "p"},                     "Bad value in -d V=16#f"},
      {{"-dV=37#1", "--syntax=as09", "r", "p"},    "Bad value in -d V=37#1"},
      {{"-dV=1#1", "--syntax=as09", "r", "p"},     "Bad value in -d V=1#1"},
      {{"-dV=#1", "--syntax=as09", "r", "p"},      "Bad value in -d V=#1"},
      {{"-dV=8#8", "--syntax=as09", "r", "p"},     "Bad value in -d V=8#8"},
      {{"-dV=0x", "--syntax=as09", "r", "p"},      "Bad value in -d V=0x"},
      {{"-dV=0b2", "--syntax=as09", "r", "p"},     "Bad value in -d V=0b2"},
      // clang-format on
  };
  for (const auto& c : refused)
    EXPECT_EQ(std::string("fatal: ") + c.message, parse(c.args)) << c.args[0];
}

// The names stand before the first line of every pass, as an equ would: ifdef sees them, an
// expression reads them, and the source may not define them again.
TEST_F(CommandLineTest, DefinedNamesStandBeforeTheFirstLine) {
  const RunResult r =
      run_patch(" org $10\n ifdef FAST\n fcb 1\n else\n fcb 2\n endif\n fcb LEVEL\n",
                {"-q", "-d", "FAST", "-dLEVEL=$7F"});
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("\x01\x7F", read_file("-patched.vec").substr(0x10, 2));
  const RunResult again = run_patch(" org $10\nFAST equ 2\n", {"-q", "-dFAST"});
  EXPECT_EQ(1, again.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 2: Error: Symbol Redefined - FAST is defined on the command line\n",
      again.err);
}

}  // namespace
