// fuzz_scratch.cpp: the scratch directory and the quiet runs of the fuzz targets.
// The runs' messages go to a sink that drops them: standard error is libFuzzer's and the sanitizers'.
#include "fuzz_scratch.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

// libFuzzer options whose value is a path; it reads them only after the target's set-up.
constexpr const char* PATH_FLAGS[] = {
    "-artifact_prefix=", "-exact_artifact_path=", "-dict=",
    "-features_dir=",    "-merge_control_file=",  "-stop_file=",
};
constexpr const char* ARTIFACT_PREFIX = "-artifact_prefix=";

std::vector<std::string> arguments;  // the command line libFuzzer goes on to read
std::vector<char*> argument_pointers;
std::string scratch_dir;
std::string start_dir;

void remove_scratch_directory() {
  if (scratch_dir.empty() || ::chdir(scratch_dir.c_str()) != 0) return;
  empty_current_directory();
  if (::chdir(start_dir.c_str()) != 0 && ::chdir("/") != 0) return;
  ::rmdir(scratch_dir.c_str());
}

// An exception nothing caught ends the process: say what it was where it can be seen.
void report_uncaught_exception() {
  try {
    if (const std::exception_ptr current = std::current_exception())
      std::rethrow_exception(current);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "uncaught exception: %s\n", failure.what());
  } catch (...) {
    std::fputs("uncaught exception of unknown type\n", stderr);
  }
  std::abort();
}

std::string absolute(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : start_dir + "/" + path;
}

// The target leaves the directory it was started in, so every relative path on libFuzzer's
// command line (corpus folders, inputs, the options above) is made absolute. Crash inputs go
// to the starting directory unless an artifact prefix says otherwise, not into the scratch.
void make_paths_absolute(int* argc, char*** argv) {
  bool prefixed = false;
  arguments.assign(*argv, *argv + *argc);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string& arg = arguments[i];
    if (arg.empty() || arg[0] != '-') {
      arg = absolute(arg);
      continue;
    }
    for (const std::string flag : PATH_FLAGS) {
      if (arg.compare(0, flag.size(), flag) != 0) continue;
      arg = flag + absolute(arg.substr(flag.size()));
      prefixed = prefixed || flag == ARTIFACT_PREFIX;
    }
  }
  if (!prefixed) arguments.push_back(ARTIFACT_PREFIX + start_dir + "/");
  argument_pointers.clear();
  for (std::string& arg : arguments) argument_pointers.push_back(arg.data());
  argument_pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = argument_pointers.data();
}

}  // namespace

bool enter_scratch_directory(int* argc, char*** argv) {
  struct stat shm {};
  const std::string parent =
      ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm" : "/tmp";
  std::string pattern = parent + "/cartpatch-fuzz-XXXXXX";
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr || ::mkdtemp(pattern.data()) == nullptr ||
      ::chdir(pattern.c_str()) != 0) {
    std::perror("cartpatch fuzz: cannot make a scratch directory");
    return false;
  }
  start_dir = cwd;
  scratch_dir = pattern;
  make_paths_absolute(argc, argv);
  std::atexit(remove_scratch_directory);
  std::set_terminate(report_uncaught_exception);
  return true;
}

int run_discarding_stderr(const FuzzCase& fuzz_case) {
  if (fuzz_case.rejected) return -1;
  // The run's messages go to a sink that drops them; libFuzzer and the sanitizers keep
  // standard error to themselves.
  const MessageSink drop;
  run_case(fuzz_case, &drop);
  empty_current_directory();
  return 0;
}
