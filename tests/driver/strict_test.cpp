// driver/strict_test.cpp: --strict turns every warning into an error, raising in pass 2 the
// warnings that pass 1 could not see because an operand named a symbol defined further down.
#include <string>
#include <vector>

#include "crc32.hpp"
#include "diagnostics.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class StrictTest : public AsmTest {
 protected:
  std::string rom_crc() const {
    const std::string rom = cart_rom(64);
    return string_printf("$%x", crc32(reinterpret_cast<const uint8_t*>(rom.data()), rom.size()));
  }
};

// Each source is run without and with --strict: the status and messages of both, and
// whether an image was written.
TEST_F(StrictTest, WarningsBecomeErrors) {
  const std::string crc = rom_crc();
  struct Case {
    std::string what;
    std::string source;
    int status, strict_status;
    std::string err, strict_err;
  };
  const Case cases[] = {
      // clang-format off
      // clang-format off
      {"crc of another ROM", " crc $12345678\n fcb 1\n", 0, 1,
       "\"patch.asm\", Line 1: Warning: CRCs do not match!  Expected $12345678 - got " +
           crc + "\n",
       "\"patch.asm\", Line 1: Warning: CRCs do not match!  Expected $12345678 - got " + crc +
           "\n"},
      {"crc that matches", " crc " + crc + "\n", 0, 0, "", ""},
      {"crc known only in pass 2 that matches", " crc want\nwant equ " + crc + "\n", 0, 0,
       "\"patch.asm\", Line 1: Warning: CRCs do not match!  Expected $0 - got " + crc + "\n", ""},
      {"crc known only in pass 2 that differs", " crc want\nwant equ $1234\n", 0, 1,
       "\"patch.asm\", Line 1: Warning: CRCs do not match!  Expected $0 - got " + crc + "\n",
       "\"patch.asm\", Line 1: Warning: CRCs do not match!  Expected $1234 - got " + crc + "\n"},
      {"truncated byte", " fcb 300\n", 0, 1, "\"patch.asm\", Line 1: Warning: Value truncated\n",
       "\"patch.asm\", Line 1: Warning: Value truncated\n"},
      {"byte truncated once the symbol is known", " fcb later\nlater equ 300\n", 0, 1, "",
       "\"patch.asm\", Line 1: Warning: Value truncated\n"},
      {"text after the operand", " nop stray\n", 0, 1,
       "<<<stray>>>\n\"patch.asm\", Line 1: Warning: Comment does not start with comment symbol\n",
       "<<<stray>>>\n\"patch.asm\", Line 1: Warning: Comment does not start with comment symbol\n"},
      // clang-format on
      // clang-format on
  };
  for (const Case& c : cases) {
    for (const bool strict : {false, true}) {
      std::vector<std::string> options = {"-q"};
      if (strict) options.push_back("--strict");
      const RunResult r = run_patch(c.source, options);
      const int status = strict ? c.strict_status : c.status;
      EXPECT_EQ(status, r.status) << c.what << (strict ? " (strict)" : "");
      // A run that only --strict stopped says so on its last line.
      const std::string strict_err =
          c.strict_err + (c.strict_status != 0 ? "No image written (--strict)\n" : "");
      EXPECT_EQ(strict ? strict_err : c.err, r.err) << c.what << (strict ? " (strict)" : "");
      EXPECT_EQ(status == 0, file_exists("-patched.vec")) << c.what << (strict ? " (strict)" : "");
      std::remove((scratch_ + "/-patched.vec").c_str());
    }
  }
}

// Under --strict a run that only warned in pass 1 ends there, like any run with errors, and
// the warning is printed once.
TEST_F(StrictTest, WarningInPassOneEndsTheRunWithItsCount) {
  const RunResult r = run_patch(" fcb 300\n fcb 400\n", {"--strict", "-l", "-S"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 1: Warning: Value truncated\n"
      "\"patch.asm\", Line 2: Warning: Value truncated\n"
      "No image written (--strict)\n",
      r.err);
  EXPECT_EQ((std::vector<std::string>{"patch.asm", "rom.vec"}), files_in());
}

// A run with an error of its own would have stopped without --strict: it does not blame it.
TEST_F(StrictTest, RunWithItsOwnErrorsDoesNotBlameStrict) {
  const RunResult r = run_patch(" fcb 300\n jnp 1\n", {"-q", "--strict"});
  EXPECT_EQ(2, r.status);
  EXPECT_EQ(
      "\"patch.asm\", Line 1: Warning: Value truncated\n"
      "\"patch.asm\", Line 2: Error: Unrecognized Mnemonic \"jnp\" (did you mean \"jmp\"?)\n",
      r.err);
}

}  // namespace
