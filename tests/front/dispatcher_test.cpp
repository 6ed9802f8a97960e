// front/dispatcher_test.cpp: the mnemonic lookup, what one statement defines and emits, and
// the pass-2 check that only a ';' comment follows what the statement consumed.
// nop reads no operand, so its whole operand field is left to the check.
#include <string>

#include "diagnostics.hpp"
#include "front/dispatcher.hpp"
#include "front/line_reader.hpp"
#include "m6809/instruction_table.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "symbols/symbol_table.hpp"
#include "test_support.hpp"

namespace {

const std::string AT = "\"test.asm\", Line 1: ";

class DispatcherTest : public AsmTest {};

// The lookup takes a name exactly as given. So "LDA" misses here, even though " LDA #1" assembles
// in MnemonicsMayBeWrittenInAnyCase.
TEST_F(DispatcherTest, LookupFindsInstructionsThenDirectives) {
  const OpEntry* lda = MnemonicIndex::instance().find("lda");
  ASSERT_NE(nullptr, lda);
  EXPECT_STREQ("lda", lda->mnemonic);
  EXPECT_NE(CL_DIRECTIVE, lda->cls);
  const OpEntry* fcb = MnemonicIndex::instance().find("fcb");
  ASSERT_NE(nullptr, fcb);
  EXPECT_STREQ("fcb", fcb->mnemonic);
  EXPECT_EQ(CL_DIRECTIVE, fcb->cls);
  // These names must all miss: an extra letter, capitals, the empty name, a prefix, a single
  // letter, an unknown word, a trailing blank, an overlong name and a lone high byte.
  for (const char* name : {"ldaa", "LDA", "", "ld", "a", "zzzz", "lda ", "nopnopnopnop", "\xFF"})
    EXPECT_EQ(nullptr, MnemonicIndex::instance().find(name)) << '"' << name << '"';
}

// The lookup reaches every instruction row, the first and the last included.
TEST_F(DispatcherTest, EveryInstructionIsFound) {
  // Each row must lead back to its own address, so a search that stops short fails, and so does a
  // second row with the same mnemonic.
  for (const OpEntry& row : table)
    EXPECT_EQ(&row, MnemonicIndex::instance().find(row.mnemonic)) << row.mnemonic;
}

TEST_F(DispatcherTest, MnemonicsMayBeWrittenInAnyCase) {
  for (const char* line : {" lda #1", " LDA #1", " Lda #1", " lDa #1"}) {
    // The location counter is reset before each spelling, so every spelling must give the same two
    // bytes.
    run().emitter.pc = 0;
    const Encoded e = assemble_line(line);
    EXPECT_EQ((std::vector<uint8_t>{0x86, 0x01}), e.bytes) << line;
    EXPECT_EQ("", e.err) << line;
  }
}

TEST_F(DispatcherTest, UnknownMnemonicIsAnErrorAndDefinesNoLabel) {
  // The statement is assembled in pass 1. The report suggests a near mnemonic, and the label
  // "there" is left undefined because the statement is refused.
  const Encoded e = assemble_line("there ldaa #1", 1);
  EXPECT_EQ(AT + "Error: Unrecognized Mnemonic \"ldaa\" (did you mean \"daa\"?)\n", e.err);
  EXPECT_EQ(1, error_count(run()));
  EXPECT_TRUE(e.bytes.empty());
  EXPECT_EQ(nullptr, find_symbol(run(), "there").node);
  // An overlong name gets no suggestion. The error count carries on from the first case, so it
  // reaches 2.
  EXPECT_EQ(AT + "Error: Unrecognized Mnemonic \"nopnopnopnopnop\"\n",
            assemble_line(" NOPNOPNOPNOPNOP", 1).err);
  EXPECT_EQ(2, error_count(run()));
}

// An instruction whose operand is a value and has none (or only '#') emits nothing; its label
// is still defined. A comment is no operand. Where the mode check refuses the operand already,
// its message stands.
TEST_F(DispatcherTest, MissingOperandIsAnError) {
  for (const char* line : {" jsr", " lda #", " ldd #  ; nothing", " sta ;c", " bra", " lbeq",
                           " lbra #", " andcc #", " sys", " inc\t", " cmpy", " ldy #"}) {
    // The location counter is set again before each line, because a refused statement must emit
    // nothing whatever came before.
    run().emitter.pc = 0x100;
    const Encoded e = assemble_line(line);
    EXPECT_EQ(AT + "Error: Missing operand\n", e.err) << line;
    EXPECT_TRUE(e.bytes.empty()) << line;
  }
  run().emitter.pc = 0x100;
  // Even with its operand missing, a statement still defines its label at the location counter,
  // here $100.
  EXPECT_EQ(AT + "Error: Missing operand\n", assemble_line("here lda", 1).err);
  EXPECT_EQ(0x100, find_symbol(run(), "here").value);
  // Instructions that read no operand, and operands that are present, raise no error.
  for (const char* line : {" nop", " rts ; return", " swi3", " lda #0", " lda ,x"})
    EXPECT_EQ("", assemble_line(line).err) << line;
  // For these instructions the mode check refuses the empty operand first, so its own message
  // stands instead of "Missing operand".
  const struct {
    const char* line;
    const char* message;
  } own[] = {
      // clang-format off
      {" cwai",   "Immediate Operand Required"},
      {" leax",   "Indexed Addressing Required"},
      {" tfr",    "Register Name Required"},
      {" pshs",   "Register List Required"},
      // clang-format on
  };
  for (const auto& c : own)
    EXPECT_EQ(AT + "Error: " + c.message + "\n", assemble_line(c.line).err) << c.line;
}

TEST_F(As09Test, MissingOperandIsAnErrorInTheAs09SyntaxToo) {
  for (const char* line : {" jsr", " jmp ; nowhere", " lda #", " ldx # ;c", " bra", " lbra"}) {
    const Encoded e = assemble_line(line);
    EXPECT_EQ(AT + "Error: Missing operand\n", e.err) << line;
    EXPECT_TRUE(e.bytes.empty()) << line;
  }
  // The line is assembled in the as09 syntax, and nop still encodes as the single byte 12.
  EXPECT_EQ("12", hex_bytes(assemble_line(" nop").bytes));
}

TEST_F(DispatcherTest, LabelAloneTakesPcAndEmitsNothing) {
  // A label on its own takes the current counter and leaves the counter unchanged.
  run().emitter.pc = 0x1234;
  const Encoded e = assemble_line("here", 1);
  EXPECT_EQ("", e.err);
  EXPECT_TRUE(e.bytes.empty());
  EXPECT_EQ(0x1234, run().emitter.pc);
  ASSERT_NE(nullptr, find_symbol(run(), "here").node);
  EXPECT_EQ(0x1234, find_symbol(run(), "here").node->value);
}

TEST_F(DispatcherTest, InstructionLabelIsItsFirstByte) {
  // The instruction takes three bytes, $40 to $42. The label and the statement address both hold
  // the first byte, and the counter moves on to $43.
  run().emitter.pc = 0x40;
  const Encoded e = assemble_line("start lda $1234", 1);
  ASSERT_NE(nullptr, find_symbol(run(), "start").node);
  EXPECT_EQ(0x40, find_symbol(run(), "start").node->value);
  EXPECT_EQ(0x40, run().statement.address);
  EXPECT_EQ(0x43, run().emitter.pc);
  EXPECT_EQ(5, e.cycles);
}

TEST_F(DispatcherTest, CyclesOnlyWithCycleCounting) {
  // The fields are set by hand and process is called directly, which bypasses line splitting.
  // listing.cycles stays 0 until options.cycles is set, and then nop records its 2 cycles.
  run().pass = 1;
  run().options.cycles = 0;
  run().fields.label = {};
  run().fields.op = "nop";
  run().fields.operand[0] = '\0';
  process(run(), take_statement(run()));
  EXPECT_EQ(0, run().listing.cycles);
  run().options.cycles = 1;
  process(run(), take_statement(run()));
  EXPECT_EQ(2, run().listing.cycles);
}

TEST_F(DispatcherTest, EmptyStatementDoesNothing) {
  // A comment-only line defines no symbol and emits nothing, yet the statement address still
  // records the counter.
  run().emitter.pc = 0x10;
  const Encoded e = assemble_line("   ; only a comment");
  EXPECT_EQ("", e.err);
  EXPECT_TRUE(e.bytes.empty());
  EXPECT_TRUE(run().symbols.empty());
  EXPECT_EQ(0x10, run().statement.address);
}

TEST_F(DispatcherTest, TrailingTextCheck) {
  // Each case pairs a line with the text the warning echoes, which is whatever follows the operand
  // and at most one ']'.
  struct Case {
    const char* line;
    const char* echoed;  // the text between <<< and >>>, or nullptr for no warning
  };
  const Case cases[] = {
      // clang-format off
      // line                  echoed
      {" nop",                 nullptr},
      {" nop ;comment",        nullptr},
      {" nop \t ; comment",    nullptr},
      {" nop\t\r",             nullptr},
      {" nop ]",               nullptr},   // one ']' may stand after the operand
      {" nop ] ; c",           nullptr},
      {" nop ]]",              "]"},
      {" nop ]x",              "x"},
      {" nop ] x ;c",          "x ;c"},
      {" nop stray",           "stray"},
      {" nop stray ; c",       "stray ; c"},
      {" nop :x",              ":x"},
      {" lda #1 load",         "load"},
      {" lda #1  ;load",       nullptr},
      {" lda #1\r",            nullptr},
      {" ldb #2,",             ","},
      // Control characters other than tab cannot reach the terminal as they are.
      {" nop x\x1b[2J\ty",     "x\\x1B[2J\ty"},
      {" nop \x07\x7f\x80\xff", "\\x07\\x7F\x80\xff"},
      {" nop x\ry",            "x\\x0Dy"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const Encoded e = assemble_line(c.line);
    const std::string expected = c.echoed == nullptr
                                     ? ""
                                     : "<<<" + std::string(c.echoed) + ">>>\n" + AT +
                                           "Warning: Comment does not start with comment symbol\n";
    EXPECT_EQ(expected, e.err) << c.line;
    EXPECT_EQ(0, error_count(run())) << c.line;
  }
}

TEST_F(DispatcherTest, TrailingTextOnlyInPassTwoWithWarningsOn) {
  // In pass 1 the check does not run. In pass 2 it is skipped when options.trailing_text is 0.
  EXPECT_EQ("", assemble_line(" nop stray", 1).err);
  run().options.trailing_text = 0;
  EXPECT_EQ("", assemble_line(" nop stray", 2).err);
}

}  // namespace
