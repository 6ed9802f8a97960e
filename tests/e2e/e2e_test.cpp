// e2e/e2e_test.cpp: runs the built binary on every folder of tests/e2e/cases/ in a fresh
// temporary directory and compares exit status, standard error and the files left behind.
//
// A case folder holds `args` (one argument per line, program name excluded), its input
// files, and `expected/`: `status`, `stderr`, optionally `stdout`, `files/` (every file the
// run must create, byte for byte) and `removed` (inputs the run must delete, one per line).
// Inputs that are not removed must be left byte for byte as they were.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "binary_under_test.hpp"
#include "difference.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCasesDir = fs::path(CARTPATCH_SOURCE_DIR) / "tests" / "e2e" / "cases";

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every regular file and symlink below dir, by path relative to dir, with its content
// (a symlink's content is "-> target").
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    if (entry.is_symlink())
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      files[name] = slurp(entry.path());
  }
  return files;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the binary in dir with argv[0] "cartpatch"; standard input is empty.
Outcome run_binary(const fs::path& dir, const std::vector<std::string>& args) {
  const fs::path out_path = dir.parent_path() / (dir.filename().string() + ".stdout");
  const fs::path err_path = dir.parent_path() / (dir.filename().string() + ".stderr");
  const char* binary = binary_under_test();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::string program = "cartpatch";
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  outcome.out = slurp(out_path);
  outcome.err = slurp(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return outcome;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  if (fs::exists(kCasesDir))
    for (const auto& entry : fs::directory_iterator(kCasesDir))
      if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cartpatch-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    work_ = root_ / "run";
    fs::create_directory(work_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_, work_;
};

TEST_P(EndToEnd, MatchesExpectedOutputs) {
  const fs::path case_dir = kCasesDir / GetParam();
  const fs::path expected = case_dir / "expected";
  for (const auto& entry : fs::directory_iterator(case_dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "args" || name == "expected") continue;
    fs::copy(entry.path(), work_ / name,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  const std::map<std::string, std::string> inputs = snapshot(work_);

  const Outcome outcome = run_binary(work_, lines_of(case_dir / "args"));

  EXPECT_EQ(std::stoi(slurp(expected / "status")), outcome.status);
  const std::string expected_err = slurp(expected / "stderr");
  EXPECT_TRUE(expected_err == outcome.err)
      << describe_difference("standard error", expected_err, outcome.err);
  const std::string expected_out =
      fs::exists(expected / "stdout") ? slurp(expected / "stdout") : "";
  EXPECT_EQ(expected_out, outcome.out);

  std::map<std::string, std::string> wanted = inputs;
  if (fs::exists(expected / "removed"))
    for (const std::string& name : lines_of(expected / "removed")) wanted.erase(name);
  if (fs::exists(expected / "files"))
    for (const auto& [name, content] : snapshot(expected / "files")) wanted[name] = content;
  const std::map<std::string, std::string> found = snapshot(work_);
  for (const auto& [name, content] : wanted) {
    const auto it = found.find(name);
    if (it == found.end()) {
      ADD_FAILURE() << "missing file " << name;
      continue;
    }
    EXPECT_TRUE(it->second == content) << describe_difference(name, content, it->second);
  }
  for (const auto& [name, content] : found)
    EXPECT_TRUE(wanted.count(name)) << "unexpected file " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EndToEnd);

}  // namespace
