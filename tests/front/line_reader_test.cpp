// front/line_reader_test.cpp: splitting a line into label, op and operand; the delimiter and
// white-space scanners; and reading a file in pieces with its line ends normalised.
// Reading is observed through the debug trace, whose "Line %d" entry shows each piece.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.hpp"
#include "front/line_reader.hpp"
#include "front/source_reader.hpp"
#include "options.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "test_support.hpp"

namespace {

class LineReaderTest : public AsmTest {
 protected:
  void SetUp() override {
    AsmTest::SetUp();
    run().command.files = {"rom.vec", "p.asm"};
    run().command.patch_file_count = 1;
    run().position.file_number = 1;
  }

  // Puts text (without line end) into the line as the reader leaves it: text, LF, NUL, NUL.
  void set_line(const std::string& text) {
    std::memset(run().position.line, 0, sizeof run().position.line);
    std::memcpy(run().position.line, text.data(), text.size());
    run().position.line[text.size()] = '\n';
  }

  // Reads content as patch file p.asm for one pass; returns what was written to standard error.
  std::string read_pass(const std::string& content, int pass = 1) {
    write_file("p.asm", content);
    run().pass = pass;
    run().position.line_number = 0;
    SourceReader source;
    EXPECT_TRUE(source.open(run(), 1, "p.asm"));
    testing::internal::CaptureStderr();
    read_source(run(), source);
    return testing::internal::GetCapturedStderr();
  }

  // The debug trace of one line read.
  static std::string line_trace(int number, const std::string& text) {
    return "Line " + std::to_string(number) + ": \"" + text + "\n\" (len " +
           std::to_string(text.size()) + ")\n";
  }

  // The error for op, with the hint to near when there is one.
  static std::string unknown(int line, const std::string& op, const std::string& near = "") {
    return "\"p.asm\", Line " + std::to_string(line) + ": Error: Unrecognized Mnemonic \"" + op +
           "\"" + (near.empty() ? "" : " (did you mean \"" + near + "\"?)") + "\n";
  }
};

TEST_F(LineReaderTest, DelimitersEndAField) {
  for (int c = 0; c < 256; ++c) {
    const bool expected = c == '\0' || c == ' ' || c == ':' || c == ';' || c == '\t' || c == '\n';
    EXPECT_EQ(expected ? 1 : 0, delim(c)) << "character " << c;
  }
}

TEST_F(LineReaderTest, SkipWhiteStopsAtTheFirstOtherCharacterOrTheNul) {
  struct Case {
    const char* text;
    std::size_t skipped;
  };
  const Case cases[] = {
      // clang-format off
      {"",                0},
      {"x",               0},
      {" \t\r\n x",       5},
      {"   ",             3},   // stops on the NUL
      {"\v\fx",           0},   // vertical tab and form feed are not white space here
      {";  x",            0},
      // clang-format on
  };
  for (const Case& c : cases) {
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    EXPECT_EQ(text + c.skipped, skip_white(text)) << '"' << c.text << '"';
  }
}

TEST_F(LineReaderTest, FieldsOfAStatement) {
  struct Case {
    std::string line;  // text without its line end
    const char* label;
    const char* op;
    std::string operand;
  };
  const Case cases[] = {
      // clang-format off
      // line                          label        op       operand
      {"start: lda #1 ; load",         "start",     "lda",   "#1 ; load"},
      {"start:lda",                    "start",     "lda",   ""},
      {"  LDA  <$10",                  "",          "lda",   "<$10"},
      {"  nop;x",                      "",          "nop",   ";x"},
      {"loop;x",                       "loop",      "",      ";x"},
      {"loop",                         "loop",      "",      ""},
      {"   ; note",                    "",          "",      "; note"},
      {"\tlda\t#1\t",                  "",          "lda",   "#1\t"},
      {"lda #1",                       "lda",       "#1",    ""},          // column 1 is a label
      {":nop",                         "",          "nop",   ""},
      {"a::nop",                       "a",         "",      ":nop"},      // one ':' only
      {"x: :y",                        "x",         "",      ":y"},
      {"  nop:x",                      "",          "nop",   ":x"},
      {" fcc \"a  b\"  ",              "",          "fcc",   "\"a  b\"  "},
      {" LdA9Z_.\xC4 x",               "",          "lda9z_.\xC4", "x"},   // only A-Z are lowered
      {" nop\r",                       "",          "nop\r", ""},          // CR is no delimiter
      {"loop\r",                       "loop\r",    "",      ""},
      {" lda #1\r",                    "",          "lda",   "#1\r"},
      {" ldaaaaaaaaaaaaaaa",           "",          "ldaaaaaaaaaaaaaaa", ""},
      {"    ",                         "",          "",      ""},
      // "=" after a label is the op, however it is spaced; an indented line has no label
      {"N=1",                          "N",         "=",     "1"},
      {"N =1",                         "N",         "=",     "1"},
      {"N= 1 ; c",                     "N",         "=",     "1 ; c"},
      {"N = 1",                        "N",         "=",     "1"},
      {"N:=1",                         "N",         "=",     "1"},
      {"N==1",                         "N",         "=",     "=1"},
      {" N = 1",                       "",          "n",     "= 1"},
      {" N=1",                         "",          "n=1",   ""},
      {"=1",                           "=1",        "",      ""},
      // clang-format on
  };
  for (const Case& c : cases) {
    set_line(c.line);
    run().fields.label = run().fields.op = "stale";
    EXPECT_EQ(1, parse_line(run())) << c.line;
    EXPECT_EQ(c.label, run().fields.label) << c.line;
    EXPECT_EQ(c.op, run().fields.op) << c.line;
    EXPECT_EQ(c.operand, std::string(run().fields.operand)) << c.line;
  }
}

TEST_F(LineReaderTest, LongLabelIsKeptWhole) {
  const std::string label(200, 'q');
  set_line(label + " nop");
  EXPECT_EQ(1, parse_line(run()));
  EXPECT_EQ(label, run().fields.label);
  EXPECT_EQ("nop", run().fields.op);
}

TEST_F(LineReaderTest, OperandOfAFullLine) {
  set_line("  x " + std::string(LINE_TEXT_MAX - 4, 'o'));
  EXPECT_EQ(1, parse_line(run()));
  EXPECT_EQ(std::string(LINE_TEXT_MAX - 4, 'o'), std::string(run().fields.operand));
}

TEST_F(LineReaderTest, CommentAndBlankLinesLeaveTheFieldsAlone) {
  for (const char* text : {"", "* star", ";semi", "*", ";"}) {
    set_line(text);
    run().fields.label = "l";
    run().fields.op = "o";
    std::strcpy(run().fields.operand, "x");
    EXPECT_EQ(0, parse_line(run())) << '"' << text << '"';
    EXPECT_EQ("l", run().fields.label) << '"' << text << '"';
    EXPECT_EQ("o", run().fields.op) << '"' << text << '"';
    EXPECT_STREQ("x", run().fields.operand) << '"' << text << '"';
  }
}

TEST_F(LineReaderTest, ParseTracesTheFieldsInDebugMode) {
  run().options.debug = 1;
  set_line("here: lda #1");
  testing::internal::CaptureStderr();
  parse_line(run());
  EXPECT_EQ("Label-here-\nOp----lda-\nOperand-#1-\n", testing::internal::GetCapturedStderr());
}

TEST_F(LineReaderTest, EmptyFileHandlesNoLineButStillFlushes) {
  run().options.debug = 1;
  EXPECT_EQ("Pass 1\n", read_pass(""));
  EXPECT_EQ(0, run().position.line_number);
  // In pass 2 the flush at the end of the file moves the record start to the location counter.
  run().options.debug = 0;
  run().emitter.pc = 0x1234;
  run().emitter.record.address = 0;
  EXPECT_EQ("", read_pass("", 2));
  EXPECT_EQ(0x1234, run().emitter.record.address);
}

TEST_F(LineReaderTest, LineEndsAreNormalised) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;  // the text of each line read, without its LF
  };
  const Case cases[] = {
      // clang-format off
      {"LF",                       "* a\n* b\n",        {"* a", "* b"}},
      {"CR LF",                    "* a\r\n* b\r\n",    {"* a", "* b"}},
      {"CR LF alone",              "\r\n",              {""}},
      {"CR before CR LF",          "* b\r\r\n",         {"* b\r"}},
      {"CR inside",                "* a\rb\n",          {"* a\rb"}},
      {"last line without LF",     "* a\n* b",          {"* a", "* b"}},
      {"last line ends in CR",     "* a\r",             {"* a\r"}},
      {"LF CR",                    "* a\n\r\n",         {"* a", ""}},
      {"blank lines",              "\n\n",              {"", ""}},
      {"NUL ends the text",        std::string("* ab\0cd\n* e\n", 11), {"* ab", "* e"}},
      {"NUL first",                std::string("\0* x\n", 5),          {""}},
      // clang-format on
  };
  run().options.debug = 1;
  for (const Case& c : cases) {
    std::string expected = "Pass 1\n";
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      expected += line_trace(static_cast<int>(i + 1), c.lines[i]);
    EXPECT_EQ(expected, read_pass(c.content)) << c.what;
    EXPECT_EQ(static_cast<int32_t>(c.lines.size()), run().position.line_number) << c.what;
  }
}

// At most LINE_TEXT_MAX characters are read as one line; the rest of a longer physical line
// is a line of its own, numbered and split from its own first character.
TEST_F(LineReaderTest, LongLinesArriveInPieces) {
  const std::string full = "*" + std::string(LINE_TEXT_MAX - 1, 'x');  // 255 characters
  const std::string almost = full.substr(0, LINE_TEXT_MAX - 1);        // 254 characters
  run().options.debug = 1;

  EXPECT_EQ("Pass 1\n" + line_trace(1, almost) + line_trace(2, "* next"),
            read_pass(almost + "\n* next\n"))
      << "254 characters";
  EXPECT_EQ("Pass 1\n" + line_trace(1, full) + line_trace(2, "") + line_trace(3, "* next"),
            read_pass(full + "\n* next\n"))
      << "255 characters";
  // 254 characters and CR LF: the CR ends the first piece, the LF makes a blank line.
  EXPECT_EQ("Pass 1\n" + line_trace(1, almost + "\r") + line_trace(2, ""),
            read_pass(almost + "\r\n"))
      << "254 characters and CR LF";

  // 300 characters: 255, then 45 that are split as a statement of their own.
  const std::string rest = " zzz " + std::string(40, 'y');
  run().options.debug = 0;
  EXPECT_EQ(unknown(2, "zzz", "bsz"), read_pass(full + rest + "\n")) << "300 characters";
  EXPECT_EQ(2, run().position.line_number);
  EXPECT_STREQ(std::string(40, 'y').c_str(), run().fields.operand);
}

TEST_F(LineReaderTest, LinesAreNumberedAndStatementsDispatched) {
  EXPECT_EQ(unknown(2, "bogus") + unknown(5, "ldaa", "daa"),
            read_pass("* one\n bogus\n\n   ; note\n LDAA #1\n"));
  EXPECT_EQ(5, run().position.line_number);
  EXPECT_EQ(2, error_count(run()));
  EXPECT_EQ(unknown(1, "zz", "bsz"), read_pass(std::string(" zz\0z 1\n", 8)));
  EXPECT_EQ(unknown(1, "yy", "ldy"), read_pass(" yy")) << "last line without LF";
}

TEST_F(LineReaderTest, PerLineStateIsClearedAfterEachLine) {
  run().emitter.listed.count = 3;
  run().listing.cycles = 7;
  run().listing.address_shown = 1;
  run().listing.page_line = 1;
  read_pass("* c\n");
  EXPECT_EQ(0, run().emitter.listed.count);
  EXPECT_EQ(0, run().listing.cycles);
  EXPECT_EQ(0, run().listing.address_shown);
  EXPECT_EQ(0, run().listing.page_line);
}

// NAME=expr assigns in every spacing and both syntaxes, also from a macro called twice (an
// assignment may be repeated where a label may not).
TEST_F(LineReaderTest, AssignmentWrittenWithoutBlanks) {
  const std::string source =
      "N=1\nM =N+1\nK= M*2\nL = 7\nP:=8\n"
      "setfs macro\nFrameSize=\\1\n endm\n setfs 3\n setfs 4\n"
      " fcb N,M,K,L,P,FrameSize\n";
  for (const char* syntax : {"--syntax=classic", "--syntax=as09"}) {
    const StoredOutcome o = run_patch_from_20(source, {"-q", syntax});
    EXPECT_EQ("", o.run.err) << syntax;
    EXPECT_EQ(0, o.run.status) << syntax;
    EXPECT_EQ("01 02 04 07 08 04", o.bytes) << syntax;
  }
}

// Lines are listed in pass 2 only, with the listing on; comment and blank lines as well.
TEST_F(LineReaderTest, ListingOnlyInPassTwoWithTheListingOn) {
  struct Case {
    const char* what;
    int pass;
    int lflag;
    std::size_t listed;
  };
  const Case cases[] = {
      // clang-format off
      {"pass 1, listing on",   1, 1, 0},
      {"pass 2, listing off",  2, 0, 0},
      {"pass 2, listing on",   2, 1, 3},
      // clang-format on
  };
  for (const Case& c : cases) {
    run().options.listing = c.lflag;
    run().files.listing = std::tmpfile();
    ASSERT_NE(nullptr, run().files.listing);
    read_pass("* one\n\n nop\n", c.pass);
    std::rewind(run().files.listing);
    std::size_t listed = 0;
    for (int ch; (ch = std::fgetc(run().files.listing)) != EOF;) listed += ch == '\n';
    std::fclose(run().files.listing);
    run().files.listing = nullptr;
    EXPECT_EQ(c.listed, listed) << c.what;
  }
}

}  // namespace
