// driver/interleaved_runs_test.cpp: two runs in one process, each in a folder of its own, their
// steps taken in turn, give byte for byte what two separate processes of the tool give.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "driver/run.hpp"
#include "driver/run_object.hpp"
#include "e2e/binary_under_test.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

// The files of one run's folder and the command line that patches them.
struct Fixture {
  std::map<std::string, std::string> files;
  std::vector<std::string> args;  // after the program name
};

// What a run left: its status, its messages and every file of its folder.
struct Outcome {
  int status = -1;
  std::string messages;
  std::map<std::string, std::string> files;
};

std::string cart(std::size_t size, char fill) {
  std::string rom(size, fill);
  rom.replace(0, 5, "g GCE");
  return rom;
}

// A classic patch that uses every part: an include, a macro, conditionals, forward references
// (also inside the macro), a warning and every output.
Fixture classic_fixture() {
  Fixture f;
  f.files["game.vec"] = cart(512, '\x12');
  f.files["defs.inc"] = "SCREEN equ $C800\nCOUNT equ 3\n";
  f.files["fix.asm"] =
      " name \"out\"\n"
      " patch \"one\"\n"
      " include \"defs.inc\"\n"
      "SETX macro value\n"
      " ldx #value\n"
      " jsr later\n"
      " endm\n"
      " org $40\n"
      "start\n"
      " SETX SCREEN\n"
      " if COUNT>2\n"
      " lda #COUNT\n"
      " else\n"
      " lda #0\n"
      " endif\n"
      " bra start\n"
      " fcb 1,2,3 trailing\n"
      "later rts\n"
      " fdb start,later\n";
  f.args = {"-l", "-c", "-s", "-x", "-S", "-b", "-m", "--ips", "game.vec", "fix.asm"};
  return f;
}

// An as09 patch with an error: pass 1 ends the run, whose messages and files must still match.
Fixture failing_fixture() {
  Fixture f;
  f.files["rom.vec"] = cart(256, '\x00');
  f.files["bad.asm"] =
      " org $20\n"
      "loop decb\n"
      " bne loop\n"
      " jmp far\n"
      " lda #unknown\n"
      " fcb 300\n"
      "far equ $1000\n";
  f.args = {"--syntax=as09", "-l", "-D", "rom.vec", "bad.asm"};
  return f;
}

void write_fixture(const fs::path& folder, const Fixture& fixture) {
  fs::create_directories(folder);
  for (const auto& [name, content] : fixture.files)
    std::ofstream(folder / name, std::ios::binary) << content;
}

std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> folder_files(const fs::path& folder,
                                                const std::string& skip = "") {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != skip)
      files[entry.path().filename().string()] = read_whole(entry.path());
  return files;
}

// The tool as a process of its own in folder, its standard error in a file beside the folder.
Outcome run_process(const fs::path& folder, const Fixture& fixture) {
  write_fixture(folder, fixture);
  const fs::path err = folder.string() + ".stderr";
  std::string command = "cd '" + folder.string() + "' && '" + binary_under_test() + "'";
  for (const std::string& arg : fixture.args) command += " '" + arg + "'";
  command += " 2>'" + err.string() + "'";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.messages = read_whole(err);
  outcome.files = folder_files(folder);
  return outcome;
}

void append_message(void* context, const char* text, std::size_t length) {
  static_cast<std::string*>(context)->append(text, length);
}

class InterleavedRunsTest : public AsmTest {};

TEST_F(InterleavedRunsTest, TwoRunsTakenStepByStepMatchTwoProcesses) {
  const Fixture fixtures[] = {classic_fixture(), failing_fixture()};
  const fs::path base = scratch_;

  Outcome expected[2];
  for (int i = 0; i < 2; ++i)
    expected[i] = run_process(base / ("process" + std::to_string(i)), fixtures[i]);
  ASSERT_EQ(0, expected[0].status) << expected[0].messages;
  ASSERT_NE(0, expected[1].status) << expected[1].messages;
  // Every output of the first run, the work file the debug run keeps, a message of each.
  for (const char* name : {"out-one.vec", "out-one.ips", "game.lst", "game.sym", "game.crf",
                           "game.s19.tmp", "game.bin.tmp", "game.map"})
    EXPECT_EQ(1u, expected[0].files.count(name)) << name;
  EXPECT_EQ(1u, expected[1].files.count("Fwd_refs"));
  EXPECT_NE(std::string::npos, expected[0].messages.find("Warning")) << expected[0].messages;
  EXPECT_NE(std::string::npos, expected[1].messages.find("Error")) << expected[1].messages;

  Outcome got[2];
  std::unique_ptr<::Run> runs[2];
  std::vector<std::string> args[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path folder = base / ("in_process" + std::to_string(i));
    write_fixture(folder, fixtures[i]);
    runs[i] = std::make_unique<::Run>();
    runs[i]->folder = folder.string();
    runs[i]->diagnostics.sink = {append_message, &got[i].messages};
    runs[i]->diagnostics.has_sink = true;
    args[i] = {"cartpatch"};
    args[i].insert(args[i].end(), fixtures[i].args.begin(), fixtures[i].args.end());
  }
  // Step by step in turn: the command line of each, pass 1 of each, then pass 2 of each.
  bool more[2] = {true, true};
  while (more[0] || more[1])
    for (int i = 0; i < 2; ++i)
      if (more[i]) more[i] = run_next_step(*runs[i], args[i]);
  for (int i = 0; i < 2; ++i) {
    got[i].status = end_run(*runs[i]);
    got[i].files = folder_files(base / ("in_process" + std::to_string(i)));
  }

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(expected[i].status, got[i].status) << "run " << i;
    EXPECT_EQ(expected[i].messages, got[i].messages) << "run " << i;
    EXPECT_EQ(expected[i].files.size(), got[i].files.size()) << "run " << i;
    for (const auto& [name, content] : expected[i].files) {
      ASSERT_TRUE(got[i].files.count(name) == 1) << "run " << i << " lacks " << name;
      EXPECT_EQ(content, got[i].files[name]) << "run " << i << ": " << name;
    }
  }
}

}  // namespace
