// m6809/encoder_fixture.hpp: the fixture and case rows shared by the encoder tests: one
// statement assembled in pass 2 with cycle counting, its bytes as hex text, and what it left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options.hpp"
#include "output/emitter.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

// A statement that assembles without a report.
struct EncodeCase {
  const char* line;   // one source statement
  const char* bytes;  // the bytes it emits, in hex, one blank between bytes
  int cycles;         // the instruction's cycle count
};

// A statement that draws one error.
struct ErrorCase {
  const char* line;
  const char* bytes;    // what stays emitted
  const char* message;  // the error text; the whole diagnostic line is compared
  const char* rest;     // the operand text still ahead of the scan position afterwards
};

// A statement and the operand text still ahead of the scan position after it.
struct ScanCase {
  const char* line;
  const char* rest;
};

class EncoderTest : public AsmTest {
 protected:
  // With the trailing-text check off, the scan position shows where the encoder stopped.
  void SetUp() override {
    AsmTest::SetUp();
    run().options.trailing_text = 0;
  }

  static std::string hex(const std::vector<uint8_t>& bytes) { return hex_bytes(bytes); }

  static std::string error_line(const std::string& message) {
    return "\"test.asm\", Line 1: Error: " + message + "\n";
  }

  // Assembles c.line at pc and checks bytes, cycles and silence.
  void expect_encodes(const EncodeCase& c, int32_t pc = 0) {
    SCOPED_TRACE(c.line);
    run().emitter.pc = pc;
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex(e.bytes)) << c.line;
    EXPECT_EQ(c.cycles, e.cycles) << c.line;
    EXPECT_EQ("", e.err) << c.line;
  }

  // Assembles c.line and checks where the scan position stopped.
  void expect_scan_stop(const ScanCase& c) {
    SCOPED_TRACE(c.line);
    EXPECT_STREQ(c.rest, assemble_line(c.line).rest) << c.line;
  }

  // Assembles c.line at pc and checks the bytes left, the whole error line and the scan position.
  void expect_error(const ErrorCase& c, int32_t pc = 0) {
    SCOPED_TRACE(c.line);
    run().emitter.pc = pc;
    const Encoded e = assemble_line(c.line);
    EXPECT_EQ(c.bytes, hex(e.bytes)) << c.line;
    EXPECT_EQ(error_line(c.message), e.err) << c.line;
    EXPECT_STREQ(c.rest, e.rest) << c.line;
  }
};
