// front/macro_table_test.cpp: macro definitions through whole runs: where a macro may be
// defined and called, and every wrong definition, each reported once with its body skipped.
#include <string>
#include <vector>

#include "output/emitter.hpp"
#include "output/image.hpp"
#include "test_support.hpp"

namespace {

class MacroTableTest : public AsmTest {
 protected:
  // Runs rom.vec with the patch files (written first, in this order) and returns what was
  // stored from $20.
  StoredOutcome run_files(const std::vector<std::pair<std::string, std::string>>& files) {
    write_file("rom.vec", cart_rom(64));
    std::vector<std::string> args = {"-q", "rom.vec"};
    for (const auto& [name, text] : files) {
      write_file(name, text);
      args.push_back(name);
    }
    StoredOutcome outcome;
    outcome.run = run_tool(args);
    outcome.bytes = stored_hex(run(), 0x20);
    return outcome;
  }
};

// A macro defined in an included file is callable after the include line, in that file's
// includer and in every later patch file; its lines are read in the syntax of the definition.
TEST_F(MacroTableTest, DefinedInAnyFileCallableInEveryLaterOne) {
  write_file("defs.i", " syntax as09\ntwice macro v1\n db v1,v1 ; a comment\n endm\n");
  const StoredOutcome o = run_files(
      {{"one.asm", " org $20\n include \"defs.i\"\n twice 1\n"}, {"two.asm", " twice 2\n"}});
  EXPECT_EQ("", o.run.err);
  EXPECT_EQ(0, o.run.status);
  EXPECT_EQ("01 01 02 02", o.bytes);
}

TEST_F(MacroTableTest, WrongDefinitionsAreReportedAndTheirBodiesSkipped) {
  struct Case {
    const char* what;
    const char* source;  // after " org $20"; line 2 on
    const char* err;
  };
  const Case cases[] = {
      {"no name", " macro\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: Macro without a name\n"},
      {"instruction", "LDA macro\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: \"LDA\" is an instruction or a directive, not a macro "
       "name\n"},
      {"directive", "fcb macro\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: \"fcb\" is an instruction or a directive, not a macro "
       "name\n"},
      {"second definition", "m macro\n fcb 1\n endm\nm macro\n fcb 2\n endm\n",
       "\"patch.asm\", Line 5: Error: Macro \"m\" is defined already (\"patch.asm\", Line 2)\n"},
      {"register parameter", "m macro val,x\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: Macro parameter \"x\" is named like a register\n"},
      {"register in any case", "m macro PCR\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: Macro parameter \"PCR\" is named like a register\n"},
      {"parameter twice", "m macro p1,p1\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: Macro parameter \"p1\" named twice\n"},
      {"no parameter name", "m macro p1,2\n fcb 1\n endm\n",
       "\"patch.asm\", Line 2: Error: Macro parameter name expected: 2\n"},
      {"definition inside", "m macro\n fcb 1\nn macro\n fcb 2\n endm\n fcb 3\n endm\n",
       "\"patch.asm\", Line 4: Error: Macro definition inside the definition of \"m\"\n"},
      {"label on endm", "m macro\n fcb 1\nhere endm\n",
       "\"patch.asm\", Line 4: Error: endm takes no label\n"},
      {"no endm", "m macro\n fcb 1\n",
       "\"patch.asm\", Line 3: Error: No endm for the macro \"m\" of line 2\n"},
      {"endm alone", " endm\n", "\"patch.asm\", Line 2: Error: endm without macro\n"},
      {"exitm alone", " exitm\n", "\"patch.asm\", Line 2: Error: exitm outside a macro\n"},
      {"local alone", " local a1\n", "\"patch.asm\", Line 2: Error: local outside a macro\n"},
      {"call before definition", " m\nm macro\n endm\n",
       "\"patch.asm\", Line 2: Error: Unrecognized Mnemonic \"m\" (did you mean \"bmi\"?)\n"},
      {"letter case of a call", "m macro\n endm\n M\n",
       "\"patch.asm\", Line 4: Error: Unrecognized Mnemonic \"m\" (did you mean \"m\"?)\n"},
  };
  for (const Case& c : cases) {
    const StoredOutcome o = run_patch_from_20(c.source);
    EXPECT_EQ(c.err, o.run.err) << c.what;
    EXPECT_EQ(1, o.run.status) << c.what;
    EXPECT_EQ("", o.bytes) << c.what;  // no body line was assembled
  }
}

// The body of a definition inside a branch not taken is not defined: its lines are skipped
// like any other there, and so is its endm.
TEST_F(MacroTableTest, DefinitionInABranchNotTakenDefinesNothing) {
  const StoredOutcome o = run_patch_from_20(" if 0\nm macro\n fcb 1\n endm\n endif\n fcb 2\n m\n");
  EXPECT_EQ("\"patch.asm\", Line 8: Error: Unrecognized Mnemonic \"m\" (did you mean \"bmi\"?)\n",
            o.run.err);
}

// A file included while a definition is being read is not read: the include line is a line
// of the body. A definition cannot run past the end of an included file either.
TEST_F(MacroTableTest, DefinitionEndsInItsOwnFile) {
  write_file("half.i", "m macro\n fcb 1\n");
  const StoredOutcome o = run_files({{"main.asm", " org $20\n include \"half.i\"\n endm\n"}});
  EXPECT_EQ(
      "\"half.i\", Line 2: Error: No endm for the macro \"m\" of line 1\n"
      "\"main.asm\", Line 3: Error: endm without macro\n",
      o.run.err);
}

}  // namespace
