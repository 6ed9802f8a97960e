// bench/front_bench.cpp: the whole-program benchmark. Generates patches, then times the tool
// against the read-twice floor (whole processes, best of RUNS, back to back on one file) and
// reads the tool's peak resident memory; prints each figure beside its target, and times a
// macro-heavy patch at three sizes to show expansion in linear time.
//   front_bench <cartpatch> <read_floor>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/patch_generator.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int RUNS = 5;
constexpr std::size_t ROM_SIZE = 8192;

struct Timing {
  double seconds = 1e9;  // best wall-clock time of RUNS
  long max_rss_kib = 0;  // largest peak resident set of the runs
};

// Runs argv in dir with standard output and error to /dev/null; returns seconds and rusage.
double run_once(const fs::path& dir, const std::vector<std::string>& args, long& rss_kib) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "front_bench: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  rss_kib = usage.ru_maxrss;
  return elapsed.count();
}

class Bench {
 public:
  Bench(std::string tool, std::string floor, fs::path dir)
      : tool_(std::move(tool)), floor_(std::move(floor)), dir_(std::move(dir)) {
    write(dir_ / "game.vec", generate_rom(ROM_SIZE));
  }

  // Writes the generated source of that shape once; returns its file name.
  std::string source(PatchKind kind, int lines) {
    const std::string name =
        "p" + std::to_string(static_cast<int>(kind)) + "_" + std::to_string(lines) + ".asm";
    if (!fs::exists(dir_ / name))
      generate_in_child(dir_ / name, [&] { return generate_patch({kind, lines, 1}); });
    return name;
  }

  // Writes the macro patch of that many calls once; returns its file name.
  std::string macro_source(int calls) {
    const std::string name = "macros_" + std::to_string(calls) + ".asm";
    if (!fs::exists(dir_ / name))
      generate_in_child(dir_ / name, [&] { return generate_macro_patch(calls); });
    return name;
  }

  // The normal source of that many lines written for the as09 syntax: what it reads otherwise
  // (a ttl title, character constants without their closing quote, an fcc between slashes)
  // quoted as as09 wants, in whatever letter case the generator wrote; returns its name.
  std::string as09_source(int lines) {
    const std::string name = "as09_" + std::to_string(lines) + ".asm";
    std::ifstream in(dir_ / source(PatchKind::normal, lines), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<const char*, const char*> AS09_FORMS[] = {
        // clang-format off
        {"\tttl\tGenerated patch", "\ttitle\t\"Generated patch\""},
        {"#'A",                    "#'A'"},
        {",'z,",                   ",'z',"},
        {",'Z,",                   ",'Z',"},
        {"/slash/",                "\"slash\""},
        {"/SLASH/",                "\"SLASH\""},
        // clang-format on
    };
    for (const auto& [classic, as09] : AS09_FORMS) replace_all(text, classic, as09);
    write(dir_ / name, text);
    return name;
  }

  // The best time of RUNS runs that write all of an image of size bytes as source.
  double disassembly_seconds(std::size_t size) {
    const std::string name = "disassemble_" + std::to_string(size) + ".vec";
    write(dir_ / name, generate_rom(size));
    double best = 1e9;
    for (int i = 0; i < RUNS; ++i) {
      long rss = 0;
      best = std::min(best, run_once(dir_, {tool_, "--disassemble=0", name}, rss));
    }
    return best;
  }

  // Times the floor and the tool back to back, RUNS times each; keeps the best of each.
  void measure(const std::string& file, const std::vector<std::string>& options, Timing& floor,
               Timing& tool) {
    std::vector<std::string> tool_args{tool_};
    tool_args.insert(tool_args.end(), options.begin(), options.end());
    tool_args.push_back("game.vec");
    tool_args.push_back(file);
    for (int i = 0; i < RUNS; ++i) {
      long rss = 0;
      floor.seconds = std::min(floor.seconds, run_once(dir_, {floor_, file}, rss));
      tool.seconds = std::min(tool.seconds, run_once(dir_, tool_args, rss));
      tool.max_rss_kib = std::max(tool.max_rss_kib, rss);
    }
  }

 private:
  // The tool's peak resident memory, as wait4 reports it, includes what its forked copy of
  // this process held before exec; generating a patch in a child keeps this process small.
  template <typename Text>
  static void generate_in_child(const fs::path& path, Text text) {
    const pid_t child = fork();
    if (child == 0) {
      write(path, text());
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "front_bench: generating %s failed\n", path.c_str());
      std::exit(1);
    }
  }
  static void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string tool_, floor_;
  fs::path dir_;
};

void verdict(const char* what, double value, double target, const char* unit) {
  std::printf("  %-34s %9.2f%-4s target <= %.2f%s  %s\n", what, value, unit, target, unit,
              value <= target ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: front_bench <cartpatch> <read_floor>\n", stderr);
    return 1;
  }
  char pattern[] = "/tmp/cartpatch-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  Bench bench(fs::absolute(argv[1]).string(), fs::absolute(argv[2]).string(), dir);

  std::printf("Whole-process wall clock, best of %d; floor = read the source twice with fgets.\n\n",
              RUNS);
  std::printf("%9s %12s %12s %14s %10s %10s\n", "lines", "floor s", "tool s", "tool lines/s",
              "x floor", "RSS MiB");
  const int sizes[] = {50000, 200000, 1000000};
  Timing normal[3];
  for (int i = 0; i < 3; ++i) {
    Timing floor;
    bench.measure(bench.source(PatchKind::normal, sizes[i]), {}, floor, normal[i]);
    std::printf("%9d %12.4f %12.4f %14.0f %10.2f %10.1f\n", sizes[i], floor.seconds,
                normal[i].seconds, sizes[i] / normal[i].seconds, normal[i].seconds / floor.seconds,
                normal[i].max_rss_kib / 1024.0);
    if (i == 1) verdict("200k lines, times the floor", normal[i].seconds / floor.seconds, 3.0, "x");
  }
  verdict("time 200k / 50k", normal[1].seconds / normal[0].seconds, 4.6, "");
  verdict("time 1M / 200k", normal[2].seconds / normal[1].seconds, 5.2, "");
  verdict("peak RSS at 200k lines", normal[1].max_rss_kib / 1024.0, 16.0, "MiB");
  {
    Timing floor, as09;
    bench.measure(bench.as09_source(sizes[1]), {"--syntax=as09"}, floor, as09);
    verdict("as09 syntax at 200k, times classic", as09.seconds / normal[1].seconds, 1.3, "x");
  }
  {
    // Reading a ROM's code must not cost more than writing a patch of 20,000 lines.
    Timing floor, assembly;
    bench.measure(bench.source(PatchKind::normal, 20000), {}, floor, assembly);
    const double disassembly = bench.disassembly_seconds(32768);
    std::printf("  disassembling 32 KiB: %.4f s; assembling 20,000 lines: %.4f s\n", disassembly,
                assembly.seconds);
    verdict("disassembling 32 KiB, times 20k lines", disassembly / assembly.seconds, 1.0, "x");
  }
  {
    Timing floor, labels;
    bench.measure(bench.source(PatchKind::distinct_labels, 200000), {}, floor, labels);
    verdict("peak RSS, 200,000 distinct labels", labels.max_rss_kib / 1024.0, 16.0, "MiB");
  }

  std::printf("\nWorst cases at 50,000 lines, against the normal input (%.4f s):\n",
              normal[0].seconds);
  struct Worst {
    const char* what;
    PatchKind kind;
    std::vector<std::string> options;
    double target;  // 0: no target, the figure is shown for information
  };
  const Worst worst[] = {
      {"all forward references", PatchKind::all_forward, {}, 1.5},
      {"shuffled labels", PatchKind::shuffled_labels, {}, 2.0},
      {"long labels", PatchKind::long_labels, {}, 0},
      {"-l -c", PatchKind::normal, {"-l", "-c"}, 1.5},
      {"-D (stderr to /dev/null)", PatchKind::normal, {"-D"}, 5.0},
  };
  for (const Worst& w : worst) {
    Timing floor, tool;
    bench.measure(bench.source(w.kind, sizes[0]), w.options, floor, tool);
    const double ratio = tool.seconds / normal[0].seconds;
    if (w.target > 0)
      verdict(w.what, ratio, w.target, "x");
    else
      std::printf("  %-34s %9.2fx\n", w.what, ratio);
  }
  // Expansion costs the same for every call, so time grows with the calls, as the expanded
  // size does: doubling the calls should double the time.
  std::printf("\nMacro calls, eight expanded lines each:\n");
  const int call_counts[] = {7000, 14000, 28000};
  Timing macro[3];
  for (int i = 0; i < 3; ++i) {
    Timing floor;
    bench.measure(bench.macro_source(call_counts[i]), {}, floor, macro[i]);
    std::printf("  %6d calls %9.4f s %12.0f expanded lines/s\n", call_counts[i], macro[i].seconds,
                8.0 * call_counts[i] / macro[i].seconds);
  }
  verdict("time 14k calls / 7k calls", macro[1].seconds / macro[0].seconds, 2.3, "");
  verdict("time 28k calls / 14k calls", macro[2].seconds / macro[1].seconds, 2.3, "");

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return 0;
}
