// e2e/golden_test.cpp: runs the built binary on generated patches in every output mode and
// compares every output, standard error and the exit status with the files in tests/e2e/golden/.
//
// tests/e2e/golden/<run>/ holds one file per output under its own name, with "stderr" and
// "status"; an output that is not text is kept as a hex dump named "<output>.hex". Each run
// assembles inputs/statements.asm (the statement kinds the generator does not write) and then
// a generated patch. Every run leaves its actual files in <build>/golden-actual/<run>/, in the
// same form; record.sh copies them over the expected ones (see tests/e2e/README.md).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench/patch_generator.hpp"
#include "binary_under_test.hpp"
#include "difference.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(CARTPATCH_SOURCE_DIR) / "tests" / "e2e" / "golden";
const fs::path kActualDir = fs::path(CARTPATCH_BUILD_DIR) / "golden-actual";
constexpr std::size_t kRomSize = 1024;  // statements.asm checks this length and its CRC-32
const char* const kInputs[] = {"statements.asm", "included.inc"};

// One run of the binary: a name for the reports, the patch it assembles and its options.
struct GoldenRun {
  const char* name;
  PatchKind kind;
  int lines;
  std::vector<std::string> options;
};

const GoldenRun kRuns[] = {
    // clang-format off
    // name              source                        lines  options
    {"plain",            PatchKind::normal,            400,   {}},
    {"list_cycles",      PatchKind::normal,            400,   {"-l", "-c"}},
    {"symbols_xref",     PatchKind::normal,            400,   {"-s", "-x"}},
    {"srec_bin",         PatchKind::normal,            400,   {"-S", "-b"}},
    {"patches_map",      PatchKind::normal,            400,   {"--ips", "--bps", "-m"}},
    {"strict",           PatchKind::normal,            400,   {"--strict", "-l", "-m"}},
    {"debug",            PatchKind::normal,            60,    {"-D"}},
    {"nowarn",           PatchKind::normal,            400,   {"--nowarn"}},
    {"quiet",            PatchKind::normal,            400,   {"-q"}},
    {"forward_debug",    PatchKind::all_forward,       60,    {"-D", "-l"}},
    {"shuffled_reports", PatchKind::shuffled_labels,   300,   {"-s", "-x", "-l"}},
    {"long_labels",      PatchKind::long_labels,       300,   {"-s", "-x", "-l", "-c"}},
    // clang-format on
};

// Names a run in test reports instead of dumping its bytes.
void PrintTo(const GoldenRun& run, std::ostream* out) { *out << run.name; }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

bool is_text(const std::string& content) {
  return std::none_of(content.begin(), content.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || byte == 0 ||
           (byte < 0x20 && byte != '\n' && byte != '\t' && byte != '\r' && byte != '\f');
  });
}

// Sixteen bytes a row after a five-digit offset; a row equal to the one above is left out and
// a run of them shown as one "*", as hexdump does; the last line is the size.
std::string hex_dump(const std::string& data) {
  constexpr std::size_t ROW = 16;
  std::string out;
  bool skipping = false;
  for (std::size_t at = 0; at < data.size(); at += ROW) {
    const std::size_t n = std::min(ROW, data.size() - at);
    if (at >= ROW && n == ROW && data.compare(at, ROW, data, at - ROW, ROW) == 0) {
      if (!skipping) out += "*\n";
      skipping = true;
      continue;
    }
    skipping = false;
    char text[24];
    std::snprintf(text, sizeof text, "%05zx", at);
    out += text;
    for (std::size_t i = 0; i < n; ++i) {
      std::snprintf(text, sizeof text, " %02x", static_cast<unsigned char>(data[at + i]));
      out += text;
    }
    out += '\n';
  }
  char size[16];
  std::snprintf(size, sizeof size, "%05zx\n", data.size());
  return out + size;
}

// Runs the binary in dir with argv[0] "cartpatch"; returns the exit status, stderr in err.
int run_in(const fs::path& dir, const std::vector<std::string>& args, std::string& err) {
  const fs::path err_path = dir.parent_path() / "stderr";
  const char* binary = binary_under_test();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int errfd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || errfd < 0) _exit(126);
    dup2(in, 0);
    dup2(errfd, 2);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    std::string program = "cartpatch";
    argv.push_back(program.data());
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  err = slurp(err_path);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Every file of a directory, by name, with its content.
std::map<std::string, std::string> files_of(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = slurp(entry.path());
  return files;
}

class GoldenOutputs : public ::testing::TestWithParam<GoldenRun> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cartpatch-golden-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "run");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

TEST_P(GoldenOutputs, EveryOutputMatchesTheRecordedOne) {
  const GoldenRun& run = GetParam();
  const fs::path work = root_ / "run";
  spill(work / "game.vec", generate_rom(kRomSize));
  spill(work / "patch.asm", generate_patch({run.kind, run.lines, 1}));
  for (const char* input : kInputs) fs::copy_file(kGoldenDir / "inputs" / input, work / input);
  std::vector<std::string> args = run.options;
  for (const char* input : {"game.vec", "statements.asm", "patch.asm"}) args.push_back(input);

  // What the run left, in the form the golden files keep it.
  std::map<std::string, std::string> actual;
  std::string err;
  actual["status"] = std::to_string(run_in(work, args, err)) + "\n";
  actual["stderr"] = err;
  for (const auto& [name, content] : files_of(work)) {
    if (name == "game.vec" || name == "patch.asm") continue;
    if (std::find(std::begin(kInputs), std::end(kInputs), name) != std::end(kInputs)) continue;
    if (is_text(content))
      actual[name] = content;
    else
      actual[name + ".hex"] = hex_dump(content);
  }

  // Leave them where record.sh can take them.
  const fs::path kept = kActualDir / run.name;
  fs::remove_all(kept);
  fs::create_directories(kept);
  for (const auto& [name, content] : actual) spill(kept / name, content);

  const std::map<std::string, std::string> expected = files_of(kGoldenDir / run.name);
  ASSERT_FALSE(expected.empty()) << "no recorded outputs for run " << run.name;
  for (const auto& [name, content] : expected)
    if (!actual.count(name)) ADD_FAILURE() << run.name << ": output " << name << " is missing";
  for (const auto& [name, content] : actual) {
    const auto want = expected.find(name);
    if (want == expected.end()) {
      ADD_FAILURE() << run.name << ": unexpected output " << name << ", kept in " << kept / name;
      continue;
    }
    const std::string difference = describe_difference(name, want->second, content);
    EXPECT_TRUE(difference.empty()) << run.name << ": " << name << " differs\n" << difference;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenOutputs, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                           return std::string(info.param.name);
                         });

TEST(GoldenHexDump, RowsRepeatsAndSize) {
  EXPECT_EQ("00000\n", hex_dump(""));
  EXPECT_EQ("00000 67 20\n00002\n", hex_dump("g "));
  const std::string same(48, '\xff');
  EXPECT_EQ(
      "00000 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff\n*\n"
      "00030\n",
      hex_dump(same));
  EXPECT_EQ(
      "00000 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff\n*\n"
      "00020 ff\n00021\n",
      hex_dump(same.substr(0, 33)));
}

}  // namespace
