// front/macro_expansion_test.cpp: macro calls through whole runs, in both syntaxes: arguments,
// nesting, local labels, exitm, expanded lines as statements (labels, forward references, the
// direct page, conditionals, includes), the limits, the reports and the listing.
#include <string>
#include <vector>

#include "front/macro_expansion.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "test_support.hpp"

namespace {

// Every case is assembled from $20 (run_patch_from_20).
class MacroExpansionTest : public AsmTest {};

struct Case {
  const char* what;
  const char* source;  // after " org $20"
  const char* bytes;
};

// What a call assembles, written so that both syntaxes read it alike.
const Case kCalls[] = {
    // clang-format off
    {"parameters",        "m macro text,value\n fdb value\n fcb text,0\n endm\n m 'A',$1234\n",
                          "12 34 41 00"},
    {"numbered",          "m macro\n fcb \\2,\\1,\\0\n endm\n m 5,6\n",             "06 05 02"},
    {"no arguments",      "m macro\n fcb \\0\n endm\n m\n",                         "00"},
    {"quoted argument",   "m macro\n fcc \\1\n fcb \\0\n endm\n m \"a,b\"\n",       "61 2C 62 01"},
    {"in a string",       "m macro p1\n fcc \"\\1p1\"\n endm\n m 7\n",              "37 70 31"},
    {"immediate",         "m macro\n lda #\\1\n endm\n m $7F\n",                    "86 7F"},
    {"indexed argument",  "m macro\n lda \\1,\\2\n endm\n m 5,x\n",                 "A6 05"},
    {"nested",            "in macro p1\n fcb p1\n endm\nout macro p1,p2\n in p2\n in p1+1\n endm\n"
                          " out 1,2\n",                                             "02 02"},
    {"recursion ends",    "r macro cnt\n if cnt>0\n fcb cnt\n r cnt-1\n endif\n endm\n r 3\n",
                          "03 02 01"},
    {"exitm",             "m macro cnt\n if cnt>25\n exitm\n endif\n fcb cnt\n endm\n m 10\n m 100\n"
                          " fcb $EE\n",                                             "0A EE"},
    {"local",             "m macro\n local lp,done\nlp deca\n bne lp\n bra done\ndone rts\n endm\n"
                          " m\n m\n",       "4A 26 FD 20 00 39 4A 26 FD 20 00 39"},
    {"local with colon",  "m macro\n local lp\nlp: fdb lp\n endm\n m\n m\n",         "00 20 00 22"},
    {"label in a body",   "m macro\nhere fdb here\n endm\n m\n",                    "00 20"},
    {"forward reference", "m macro\n ldx #later\n bra later\n endm\n m\n nop\nlater rts\n",
                          "8E 00 26 20 01 12 39"},
    {"forward in a body", "m macro\n lda later\n lda later\n endm\n m\nlater equ $10\n",
                          "B6 00 10 B6 00 10"},
    {"direct page",       " setdp $C8\nm macro\n lda $C812\n endm\n m\n",           "96 12"},
    {"call in an if",     "m macro\n fcb 1\n endm\n if 0\n m\n endif\n m\n",         "01"},
    // clang-format on
};

TEST_F(MacroExpansionTest, CallsInTheClassicSyntax) {
  for (const Case& c : kCalls) {
    const StoredOutcome o = run_patch_from_20(c.source);
    EXPECT_EQ("", o.run.err) << c.what;
    EXPECT_EQ(0, o.run.status) << c.what;
    EXPECT_EQ(c.bytes, o.bytes) << c.what;
  }
}

TEST_F(MacroExpansionTest, CallsInTheAs09Syntax) {
  for (const Case& c : kCalls) {
    const StoredOutcome o = run_patch_from_20(c.source, {"-q", "--syntax=as09"});
    EXPECT_EQ("", o.run.err) << c.what;
    EXPECT_EQ(0, o.run.status) << c.what;
    EXPECT_EQ(c.bytes, o.bytes) << c.what;
  }
}

// The as09 syntax drops the blanks beside the commas of a call and cuts its comment.
TEST_F(MacroExpansionTest, As09CallWithBlanksAndAComment) {
  const StoredOutcome o = run_patch_from_20(
      "m macro\n fcb \\2,\\1,\\0\n endm\n m 5 , 6 ; five and six\n", {"-q", "--syntax=as09"});
  EXPECT_EQ("", o.run.err);
  EXPECT_EQ("06 05 02", o.bytes);
}

// An as09 argument keeps the blanks inside it: hi/lo before a value, an expression written
// with blanks, and quotes holding blanks. Bytes as as09 1.42 gave them.
TEST_F(MacroExpansionTest, As09ArgumentsKeepTheirInnerBlanks) {
  const Case cases[] = {
      // clang-format off
      {"lo and a value",    "M macro\n db \\2\n endm\n M 1,lo $5607,3\n",     "07"},
      {"hi, two blanks",    "M macro\n db \\2\n endm\n M 1,hi  $1234,3\n",    "12"},
      {"blanks in a sum",   "M macro\n db \\2\n endm\n M 1, 2 + 3 ,4\n",      "05"},
      {"quoted blank",      "M macro\n db \\2\n endm\n M 1,\"a b\",4\n",      "61 20 62"},
      {"constant blank",    "M macro\n db \\2\n endm\n M 1,' ',4 ; c,d\n",    "20"},
      {"named parameter",   "M macro p,q\n db q\n endm\n M 1,lo $5607\n",      "07"},
      // clang-format on
  };
  for (const Case& c : cases) {
    const StoredOutcome o = run_patch_from_20(c.source, {"-q", "--syntax=as09"});
    EXPECT_EQ("", o.run.err) << c.what;
    EXPECT_EQ(0, o.run.status) << c.what;
    EXPECT_EQ(c.bytes, o.bytes) << c.what;
  }
}

// An include on an expanded line reads the file there; its lines are written lines again.
TEST_F(MacroExpansionTest, IncludeOnAnExpandedLine) {
  write_file("part.i", " fcb 2\n");
  const StoredOutcome o =
      run_patch_from_20("m macro\n fcb 1\n include \"part.i\"\n fcb 3\n endm\n m\n");
  EXPECT_EQ("", o.run.err);
  EXPECT_EQ("01 02 03", o.bytes);
}

// A message about an expanded line names the call's line, then the macro and its body line;
// an included file's own lines are named as written lines.
TEST_F(MacroExpansionTest, ReportsNameTheCallAndTheBodyLine) {
  write_file("defs.i", "inner macro\n fcb 1\n lda ,q\n endm\nouter macro\n fcb 2\n inner\n endm\n");
  write_file("bad.i", " lda ,q\n");
  const StoredOutcome o =
      run_patch_from_20(" include \"defs.i\"\n outer\nm macro\n include \"bad.i\"\n endm\n m\n");
  EXPECT_EQ(
      "\"patch.asm\", Line 3 (macro inner, \"defs.i\", Line 3): Error: Illegal Register for "
      "Indexed\n"
      "\"bad.i\", Line 1: Error: Illegal Register for Indexed\n",
      o.run.err);
}

TEST_F(MacroExpansionTest, ErrorsOnExpandedLines) {
  struct ErrorCase {
    const char* what;
    const char* source;  // after " org $20"; line 2 on
    const char* err;
  };
  const ErrorCase cases[] = {
      {"label on a call", "m macro\n fcb 1\n endm\nthere m\n",
       "\"patch.asm\", Line 5: Error: A macro call takes no label: put \"there\" on a line of "
       "its own\n"},
      {"syntax in a body", "m macro\n syntax as09\n endm\n m\n",
       "\"patch.asm\", Line 5 (macro m, \"patch.asm\", Line 3): Error: syntax cannot stand in a "
       "macro\n"},
      {"definition from a body", "m macro\n \\1 macro\n endm\n m macro\n",
       "\"patch.asm\", Line 5 (macro m, \"patch.asm\", Line 3): Error: A macro cannot be defined "
       "by a macro's line\n"},
      {"endm from a body", "m macro\n \\1\n endm\n m endm\n",
       "\"patch.asm\", Line 5 (macro m, \"patch.asm\", Line 3): Error: endm without macro\n"},
      {"if left open", "m macro\n if 1\n endm\n m\n",
       "\"patch.asm\", Line 5 (macro m, \"patch.asm\", Line 3): Error: No endif for the if on "
       "line 5\n"},
      {"recursion", "r macro\n r\n endm\n r\n",
       "\"patch.asm\", Line 5 (macro r, \"patch.asm\", Line 3): Error: Macro calls nested deeper "
       "than 64 (\"r\")\n"},
      {"a call on every line", "r macro\n fcb 1\n r\n r\n endm\n r\n",
       "\"patch.asm\", Line 7 (macro r, \"patch.asm\", Line 4): Error: Macro calls nested deeper "
       "than 64 (\"r\")\n"},
  };
  for (const ErrorCase& c : cases) {
    const StoredOutcome o = run_patch_from_20(c.source);
    EXPECT_EQ(c.err, o.run.err) << c.what;
    EXPECT_EQ(1, o.run.status) << c.what;
  }
}

TEST_F(MacroExpansionTest, ExpandedLineLongerThanALine) {
  const StoredOutcome o =
      run_patch_from_20("m macro p\n fcb p,p\n endm\n m " + std::string(150, '1') + "\n");
  EXPECT_EQ(
      "\"patch.asm\", Line 5 (macro m, \"patch.asm\", Line 3): Error: Expanded line longer "
      "than 255 characters\n",
      o.run.err);
}

// Nesting as deep as the limit allows works; one more level is refused.
TEST_F(MacroExpansionTest, NestingDepthLimit) {
  const std::string deep = "r macro cnt\n if cnt>1\n r cnt-1\n endif\n fcb cnt\n endm\n r ";
  const StoredOutcome at_limit = run_patch_from_20(deep + std::to_string(MACRO_DEPTH_MAX) + "\n");
  EXPECT_EQ("", at_limit.run.err);
  EXPECT_EQ(static_cast<std::size_t>(MACRO_DEPTH_MAX) * 3 - 1, at_limit.bytes.size());
  const StoredOutcome past = run_patch_from_20(deep + std::to_string(MACRO_DEPTH_MAX + 1) + "\n");
  EXPECT_EQ(
      "\"patch.asm\", Line 8 (macro r, \"patch.asm\", Line 4): Error: Macro calls nested deeper "
      "than 64 (\"r\")\n",
      past.run.err);
}

// 2 x 16 x 16 x 16 x 8 calls make up the limit of one pass; one more call is refused, once.
TEST_F(MacroExpansionTest, CallsPerPassLimit) {
  const std::string macros =
      "a macro\n endm\n"
      "b macro\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n a\n endm\n"
      "c macro\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n b\n endm\n"
      "d macro\n c\n c\n c\n c\n c\n c\n c\n c\n endm\n";
  // d expands to 1 + 8 x (1 + 16 x (1 + 16)) = 2185 calls; 30 calls of d make 65,550.
  std::string calls;
  for (int i = 0; i < 30; ++i) calls += " d\n";
  const StoredOutcome past = run_patch_from_20(macros + calls);
  EXPECT_NE(std::string::npos,
            past.run.err.find("Error: More than 65536 macro calls in one pass (\"a\")\n"));
  EXPECT_EQ(past.run.err.find("Error:"), past.run.err.rfind("Error:"));
}

// 256 calls of a body of 1,024 comment lines make up the limit of 262,144 expanded lines; the
// first line of the 257th call is one too many. It is reported once, and nothing more is
// expanded.
TEST_F(MacroExpansionTest, LinesPerPassLimit) {
  std::string source = "b macro\n";
  for (int i = 0; i < 1024; ++i) source += "*\n";
  source += " endm\n";
  for (int i = 0; i < 258; ++i) source += " b\n";
  source += " fcb 1\n";
  const StoredOutcome o = run_patch_from_20(source);
  EXPECT_EQ(
      "\"patch.asm\", Line 1284 (macro b, \"patch.asm\", Line 3): Error: More than 262144 "
      "lines expanded in one pass (\"b\")\n",
      o.run.err);
  EXPECT_EQ("01", o.bytes);
}

TEST_F(MacroExpansionTest, ListingMarksExpandedLines) {
  const std::string source =
      " org $20\nm macro\n local lp\nlp fcb \\1\n endm\n m 7\n opt nomex\n m 8\n opt mex\n m 9\n";
  const RunResult run = run_patch(source, {"-q", "-l"});
  EXPECT_EQ("", run.err);
  EXPECT_EQ(
      "0001 0020                     org $20\n"
      "0002                         m macro\n"
      "0003                          local lp\n"
      "0004                         lp fcb \\1\n"
      "0005                          endm\n"
      "0006                          m 7\n"
      "0006                         > local lp\n"
      "0006 0020 07                 >lp0001 fcb 7\n"
      "0007                          opt nomex\n"
      "0008                          m 8\n"
      "0009                          opt mex\n"
      "0010                          m 9\n"
      "0010                         > local lp\n"
      "0010 0022 09                 >lp0003 fcb 9\n",
      read_file("rom.lst"));
}

// Local labels are named as as09 names them, in the symbol and cross-reference files too.
TEST_F(MacroExpansionTest, LocalLabelsInTheSymbolFile) {
  const RunResult run =
      run_patch(" org $20\nm macro\n local lp\nlp fdb lp\n endm\n m\n m\n", {"-q", "-s"});
  EXPECT_EQ("", run.err);
  const std::string symbols = read_file("rom.sym");
  EXPECT_NE(std::string::npos, symbols.find("lp0001")) << symbols;
  EXPECT_NE(std::string::npos, symbols.find("lp0002")) << symbols;
}

}  // namespace
