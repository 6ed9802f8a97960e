// test_support.hpp: the fixture every test uses: fresh state, a scratch directory as the
// current directory, and helpers that assemble one line or run the whole tool in-process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/run_object.hpp"

// What one assembled statement produced.
struct Encoded {
  std::vector<uint8_t> bytes;  // image[statement address .. pc) after it
  int cycles = 0;              // the line's cycles (cycle counting on)
  std::string err;             // everything written to standard error
  const char* rest = nullptr;  // where the statement's scan of the operand stopped
};

// What one in-process run of the tool produced.
struct RunResult {
  int status = 0;   // the exit status main() would have used
  std::string err;  // everything written to standard error
};

// What a run of a patch assembled from $20 produced: the run, and the bytes it stored.
struct StoredOutcome {
  RunResult run;
  std::string bytes;  // image[$20 .. pc) after the run, as stored_hex gives them
};

class AsmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Assembles one source line as a statement at the location counter in the given pass, with
  // cycle counting on; the line number is 1 and the current file is "test.asm".
  Encoded assemble_line(const std::string& line, int pass = 2);

  // Runs the whole program with these arguments (program name excluded) in-process,
  // exactly as main() would, capturing standard error. State is reset first.
  RunResult run_tool(const std::vector<std::string>& args);

  // Writes ROM "rom.vec" (a minimal cartridge of rom_size bytes, see cart_rom) and
  // "patch.asm" holding source, then runs the tool on them with the extra options first.
  RunResult run_patch(const std::string& source, const std::vector<std::string>& options = {},
                      std::size_t rom_size = 64);

  // Runs run_patch on " org $20" followed by source, and returns what was stored from $20.
  StoredOutcome run_patch_from_20(const std::string& source,
                                  const std::vector<std::string>& options = {"-q"});

  // A cartridge image of size bytes: "g GCE", then byte i holds i & 0xFF, so a test can
  // tell ROM bytes from stored ones (and from the 0xFF of the erased image beyond it).
  static std::string cart_rom(std::size_t size);

  // Files in the scratch directory.
  void write_file(const std::string& name, const std::string& content);
  std::string read_file(const std::string& name);
  bool file_exists(const std::string& name);
  // Names of the entries of a directory below the scratch directory, sorted.
  std::vector<std::string> files_in(const std::string& dir = ".");

  // The run this test works in; every part is handed it (or one of its layers) explicitly.
  ::Run& run() { return *run_; }

  // Replaces the run with a new one: the state of a new run.
  void reset_run();
  // Forgets the errors counted so far and the statement's forward mark.
  void forget_errors();

  std::string scratch_;  // absolute path of the scratch directory
 private:
  std::string old_cwd_;
  std::unique_ptr<::Run> run_;
};

// The fixture for statements in the as09 syntax: the line being read is in it from the start.
class As09Test : public AsmTest {
 protected:
  void SetUp() override;
};

// The bytes as upper-case hex pairs separated by blanks ("86 05"), for readable comparisons.
std::string hex_bytes(const std::vector<uint8_t>& bytes);
// The image bytes [from .. pc) after a run, as hex_bytes writes them.
std::string stored_hex(const OutputRun& run, int32_t from);
