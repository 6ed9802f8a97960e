// bench/placement_bench.cpp: the cost of placing blocks. Times 1,000 freespace blocks placed into
// 100 declared free blocks against the same source with each block written as an org at the
// address it was given (whole processes, best of RUNS), and prints the ratio beside its target.
//   placement_bench <cartpatch>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int RUNS = 5;
constexpr int FREE_BLOCKS = 100;
constexpr int FREE_BLOCK_SIZE = 250;
constexpr int FREE_BLOCK_STEP = 280;  // 30 ROM bytes between two free blocks
constexpr int BLOCKS = 1000;
constexpr int ROM_SIZE = 4096;
constexpr double TARGET = 1.10;  // placing may take at most 10% longer than the orgs

// Runs args in dir, output to /dev/null; returns the wall-clock seconds, exits on a failure.
double run_once(const fs::path& dir, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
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
  waitpid(child, &status, 0);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "placement_bench: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return elapsed.count();
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ROM: the cartridge mark, then a pattern without runs of $FF.
std::string rom() {
  std::string bytes = "g GCE 1983\x80";
  while (bytes.size() < ROM_SIZE) bytes += static_cast<char>((bytes.size() * 13 + 7) % 255);
  return bytes;
}

// The source: the free blocks, then BLOCKS blocks of 6 to 35 bytes that call one another, each
// started by start(n) (a freespace line, or an org at the address it was given).
template <typename Start>
std::string source(Start start) {
  std::string text = "\tgrow\t32768\n";
  for (int i = 0; i < FREE_BLOCKS; ++i) {
    const int first = 0x1000 + i * FREE_BLOCK_STEP;
    text += "\tfree\t" + std::to_string(first) + "," + std::to_string(first + FREE_BLOCK_SIZE - 1) +
            "\n";
  }
  for (int n = 0; n < BLOCKS; ++n) {
    text += start(n);
    text += "b" + std::to_string(n) + "\tlda\t#" + std::to_string(n % 256) + "\n";
    text += "\tjsr\tb" + std::to_string((n * 7 + 3) % BLOCKS) + "\n";
    text += "\tfcb\t";
    for (int k = 0; k < n % 30; ++k) text += k == 0 ? "1" : ",1";
    if (n % 30 == 0) text += "0";
    text += "\n\trts\n";
  }
  return text;
}

double best_of(const fs::path& dir, const std::vector<std::string>& args) {
  double best = 1e9;
  for (int i = 0; i < RUNS; ++i) best = std::min(best, run_once(dir, args));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: placement_bench <cartpatch>\n");
    return 2;
  }
  const std::string tool = fs::absolute(argv[1]).string();
  const fs::path dir = fs::temp_directory_path() / ("placement_bench." + std::to_string(getpid()));
  fs::create_directories(dir);
  write(dir / "game.vec", rom());
  write(dir / "placed.asm", source([](int) { return std::string("\tfreespace\n"); }));
  // Where each block landed, from the symbol file of one placed run.
  run_once(dir, {tool, "-q", "-s", "game.vec", "placed.asm"});
  std::map<std::string, std::string> address;
  std::istringstream symbols(read(dir / "game.sym"));
  for (std::string name, value; symbols >> name >> value;) address[name] = value;
  write(dir / "orgs.asm",
        source([&](int n) { return "\torg\t$" + address["b" + std::to_string(n)] + "\n"; }));
  run_once(dir, {tool, "-q", "game.vec", "orgs.asm"});
  const std::string placed_image = read(dir / "-patched.vec");
  run_once(dir, {tool, "-q", "game.vec", "placed.asm"});
  if (read(dir / "-patched.vec") != placed_image) {
    std::fprintf(stderr, "placement_bench: the two sources give different images\n");
    return 1;
  }
  const double orgs = best_of(dir, {tool, "-q", "game.vec", "orgs.asm"});
  const double placed = best_of(dir, {tool, "-q", "game.vec", "placed.asm"});
  const double ratio = placed / orgs;
  std::printf(
      "placement: %d blocks into %d free blocks %.2f ms, as orgs %.2f ms: %.3f (target <= "
      "%.2f)%s\n",
      BLOCKS, FREE_BLOCKS, placed * 1e3, orgs * 1e3, ratio, TARGET,
      ratio <= TARGET ? "" : "  OVER");
  fs::remove_all(dir);
  return 0;
}
