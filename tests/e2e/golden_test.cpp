// e2e/golden_test.cpp: runs the built binary on generated patches of a few thousand lines in
// every output mode and compares each output with the outputs recorded in tests/e2e/golden/.
//
// tests/e2e/golden/manifest holds one line per output: "<run> <output> <size> <crc32>", and
// "<run> status <n>". Outputs found in tests/e2e/golden/full/<run>/ are compared in full too.
// Every run leaves its actual outputs and manifest in <build>/golden-actual/; record.sh there
// turns them into the expected ones (see tests/e2e/README.md).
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
#include "crc32.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(CARTPATCH_SOURCE_DIR) / "tests" / "e2e" / "golden";
const fs::path kActualDir = fs::path(CARTPATCH_BUILD_DIR) / "golden-actual";
constexpr std::size_t kRomSize = 8192;

// One run of the binary: a name for the reports, the source it assembles and its options.
struct GoldenRun {
  const char* name;
  PatchKind kind;
  int lines;
  std::vector<std::string> options;
};

const GoldenRun kRuns[] = {
    // clang-format off
    // name              source                        lines  options
    {"plain",            PatchKind::normal,            3000,  {}},
    {"list_cycles",      PatchKind::normal,            3000,  {"-l", "-c"}},
    {"symbols_xref",     PatchKind::normal,            3000,  {"-s", "-x"}},
    {"srec_bin",         PatchKind::normal,            3000,  {"-S", "-b"}},
    {"debug",            PatchKind::normal,            3000,  {"-D"}},
    {"nowarn",           PatchKind::normal,            3000,  {"--nowarn"}},
    {"quiet",            PatchKind::normal,            3000,  {"-q"}},
    {"forward_debug",    PatchKind::all_forward,       1500,  {"-D", "-l"}},
    {"shuffled_reports", PatchKind::shuffled_labels,   1500,  {"-s", "-x", "-l"}},
    {"long_labels",      PatchKind::long_labels,       1500,  {"-s", "-x", "-l", "-c"}},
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

std::string crc_of(const std::string& data) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x",
                crc32(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  return text;
}

// Runs the binary in dir with argv[0] "cartpatch"; returns the exit status, stderr in err.
int run_in(const fs::path& dir, const std::vector<std::string>& args, std::string& err) {
  const fs::path err_path = dir.parent_path() / "stderr";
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
    execv(CARTPATCH_BINARY, argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  err = slurp(err_path);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// The expected manifest: "<run> <output>" -> "<size> <crc>" (or the status).
std::map<std::string, std::string> read_manifest(const fs::path& path) {
  std::map<std::string, std::string> entries;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t second = line.find(' ', line.find(' ') + 1);
    if (second != std::string::npos) entries[line.substr(0, second)] = line.substr(second + 1);
  }
  return entries;
}

// Line number and both texts of the first line where two outputs part.
std::string first_difference(const std::string& want, const std::string& got) {
  std::size_t a = 0, b = 0;
  for (int line = 1;; ++line) {
    const std::size_t a_end = std::min(want.find('\n', a), want.size());
    const std::size_t b_end = std::min(got.find('\n', b), got.size());
    const std::string expected_line = want.substr(a, a_end - a);
    const std::string actual_line = got.substr(b, b_end - b);
    // clang-format off
    if (expected_line != actual_line || a_end == want.size() || b_end == got.size())
      return "first difference on line " + std::to_string(line) + ":\n  expected: " +
             expected_line + "\n  actual:   " + actual_line;
    // clang-format on
    a = a_end + 1;
    b = b_end + 1;
  }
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
  std::vector<std::string> args = run.options;
  args.push_back("game.vec");
  args.push_back("patch.asm");

  std::map<std::string, std::string> outputs;  // output name -> content
  const int status = run_in(work, args, outputs["stderr"]);
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    if (name != "game.vec" && name != "patch.asm") outputs[name] = slurp(entry.path());
  }

  // Leave the actual outputs where record.sh can take them.
  const fs::path actual = kActualDir / run.name;
  fs::remove_all(actual);
  fs::create_directories(actual);
  std::string manifest = std::string(run.name) + " status " + std::to_string(status) + "\n";
  for (const auto& [name, content] : outputs) {
    spill(actual / name, content);
    manifest += std::string(run.name) + " " + name + " " + std::to_string(content.size()) + " " +
                crc_of(content) + "\n";
  }
  spill(actual / "manifest", manifest);

  const std::map<std::string, std::string> expected = read_manifest(kGoldenDir / "manifest");
  const std::string prefix = std::string(run.name) + " ";
  ASSERT_TRUE(expected.count(prefix + "status")) << "no recorded outputs for run " << run.name;
  EXPECT_EQ(expected.at(prefix + "status"), std::to_string(status))
      << "exit status of " << run.name;
  for (const auto& [key, value] : expected) {
    if (key.compare(0, prefix.size(), prefix) != 0 || key == prefix + "status") continue;
    const std::string name = key.substr(prefix.size());
    if (!outputs.count(name)) ADD_FAILURE() << run.name << ": output " << name << " is missing";
  }
  for (const auto& [name, content] : outputs) {
    const auto want = expected.find(prefix + name);
    if (want == expected.end()) {
      ADD_FAILURE() << run.name << ": unexpected output " << name;
      continue;
    }
    const std::string got = std::to_string(content.size()) + " " + crc_of(content);
    const fs::path full = kGoldenDir / "full" / run.name / name;
    const std::string detail = fs::exists(full)
                                   ? first_difference(slurp(full), content)
                                   : "actual output kept in " + (actual / name).string();
    EXPECT_EQ(want->second, got) << run.name << ": " << name << " differs (size crc32); " << detail;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenOutputs, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
