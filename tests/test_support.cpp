// test_support.cpp: the AsmTest fixture: reset state, scratch directory, in-process runs.
// run_tool() ends like the process would: the work-file handler runs before it returns.
#include "test_support.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "driver/output_files.hpp"
#include "driver/run.hpp"
#include "front/dispatcher.hpp"
#include "front/line_reader.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/forward_refs.hpp"

// Resets the run, then records the current directory before moving into a fresh directory made by
// mkdtemp, which fills in the XXXXXX of the pattern in place. A failed ASSERT leaves SetUp early,
// so old_cwd_ or scratch_ may stay empty; TearDown checks both before using them.
void AsmTest::SetUp() {
  reset_run();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  old_cwd_ = cwd;
  char pattern[] = "/tmp/cartpatch-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  scratch_ = pattern;
  ASSERT_EQ(chdir(scratch_.c_str()), 0);
}

void AsmTest::TearDown() {
  // Open files are closed before the directory is left and deleted, so no stream still points into
  // the scratch tree when remove_all runs.
  close_forward_refs(run());
  close_output_files(run());
  if (!old_cwd_.empty()) {
    EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
  }
  // The error_code overload keeps remove_all from throwing, and any failure to delete is ignored.
  std::error_code ignored;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
  run_.reset();
}

void AsmTest::reset_run() { run_ = std::make_unique<::Run>(); }

void AsmTest::forget_errors() {
  run().diagnostics.errors = 0;
  run().diagnostics.statement_forward = false;
}

// Fills in a file list only if none is set, so a test's own list survives. The line is cut to
// LINE_TEXT_MAX characters and given a newline.
Encoded AsmTest::assemble_line(const std::string& line, int pass) {
  run().pass = pass;
  run().options.cycles = 1;
  if (run().command.files.empty()) {
    run().command.files = {"rom.vec", "test.asm"};
    run().command.patch_file_count = 1;
  }
  run().position.file_number = 1;
  run().position.line_number = 1;
  std::snprintf(run().position.line, sizeof run().position.line, "%.*s\n", LINE_TEXT_MAX,
                line.c_str());
  run().listing.address_shown = 0;
  run().listing.page_line = 0;
  run().emitter.listed.count = 0;
  const int32_t start = run().emitter.pc;
  testing::internal::CaptureStderr();
  // When parse_line fails, process is never called and rest stays null.
  const char* rest = parse_line(run()) ? process(run(), take_statement(run())) : nullptr;
  Encoded result;
  result.rest = rest;
  result.err = testing::internal::GetCapturedStderr();
  result.cycles = run().listing.cycles;
  // Pass 2 takes the bytes the emitter listed. Pass 1 reads the image from start to pc instead,
  // and only when pc moved forward by at most IMAGE_SIZE. The address is masked to 16 bits.
  if (pass == 2) {
    result.bytes.assign(run().emitter.listed.bytes,
                        run().emitter.listed.bytes + run().emitter.listed.count);
    for (uint8_t& byte : result.bytes) byte &= 0xFF;
  } else if (run().emitter.pc > start && run().emitter.pc - start <= IMAGE_SIZE) {
    for (int32_t a = start; a < run().emitter.pc; ++a)
      result.bytes.push_back(run().image.bytes[a & 0xFFFF]);
  }
  // Cleared after it is read, so the next call's cycle count starts from 0.
  run().listing.cycles = 0;
  return result;
}

RunResult AsmTest::run_tool(const std::vector<std::string>& args) {
  reset_run();
  std::vector<std::string> argv{"cartpatch"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult result;
  testing::internal::CaptureStderr();
  result.status = run_guarded(*run_, argv);
  // The work-file handler runs before standard error is collected, so whatever it writes ends up
  // in result.err.
  close_work_file_at_exit(run());
  result.err = testing::internal::GetCapturedStderr();
  return result;
}

RunResult AsmTest::run_patch(const std::string& source, const std::vector<std::string>& options,
                             std::size_t rom_size) {
  write_file("rom.vec", cart_rom(rom_size));
  write_file("patch.asm", source);
  // The options come first, then the ROM, then the source, e.g. {"--quiet", "rom.vec",
  // "patch.asm"}.
  std::vector<std::string> args = options;
  args.push_back("rom.vec");
  args.push_back("patch.asm");
  return run_tool(args);
}

std::string AsmTest::cart_rom(std::size_t size) {
  static const char mark[] = "g GCE";
  std::string rom(size, '\0');
  // If size is below 5, only that many bytes of the mark are kept. Otherwise byte 6 holds 6 and
  // byte 256 holds 0.
  for (std::size_t i = 0; i < size; ++i) rom[i] = i < 5 ? mark[i] : static_cast<char>(i & 0xFF);
  return rom;
}

void AsmTest::write_file(const std::string& name, const std::string& content) {
  std::ofstream out(scratch_ + "/" + name, std::ios::binary);
  out << content;
}

std::string AsmTest::read_file(const std::string& name) {
  std::ifstream in(scratch_ + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AsmTest::file_exists(const std::string& name) {
  return std::filesystem::exists(scratch_ + "/" + name);
}

std::vector<std::string> AsmTest::files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch_ + "/" + dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

StoredOutcome AsmTest::run_patch_from_20(const std::string& source,
                                         const std::vector<std::string>& options) {
  StoredOutcome outcome;
  outcome.run = run_patch(" org $20\n" + source, options);
  // run_tool replaced the run, so run() here reads the state the finished run left behind.
  outcome.bytes = stored_hex(run(), 0x20);
  return outcome;
}

void As09Test::SetUp() {
  AsmTest::SetUp();
  run().position.syntax = Syntax::as09;
}

// For example, {0x86, 0x05} gives "86 05", and an empty vector gives "".
std::string hex_bytes(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    if (!text.empty()) text += ' ';
    text += pair;
  }
  return text;
}

std::string stored_hex(const OutputRun& run, int32_t from) {
  std::vector<uint8_t> bytes;
  // Stops at pc or at IMAGE_SIZE, whichever comes first. If from is at or beyond pc, the result is
  // "".
  for (int32_t at = from; at < run.emitter.pc && at < IMAGE_SIZE; ++at)
    bytes.push_back(run.image.bytes[at]);
  return hex_bytes(bytes);
}
