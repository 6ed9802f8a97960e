// front/name_hint_test.cpp: the edit distance behind the hint, and the hint an unknown op gets:
// the nearest instruction, directive or macro, with the order that settles a tie.
#include "front/name_hint.hpp"

#include "test_support.hpp"

namespace {

using NameHintTest = AsmTest;

TEST_F(NameHintTest, EditDistanceCountsEditsUpToTheLimit) {
  struct Case {
    const char* a;
    const char* b;
    int edits;
  };
  const Case cases[] = {
      // clang-format off
      {"jmp",    "jmp",      0},
      {"JMP",    "jmp",      0},  // letter case ignored
      {"jnp",    "jmp",      1},  // substitution
      {"ldaa",   "lda",      1},  // deletion
      {"ld",     "lda",      1},  // insertion
      {"lbar",   "lbra",     2},  // transposition: two substitutions
      {"x",      "abx",      2},
      {"setdp",  "set",      2},
      {"bogus",  "bcs",      3},  // above the limit: limit + 1
      {"",       "abcdef",   3},
      {"macro",  "include",  3},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.edits, edit_distance(c.a, c.b, 2)) << c.a << " " << c.b;
    EXPECT_EQ(c.edits, edit_distance(c.b, c.a, 2)) << c.b << " " << c.a;
  }
}

// Each typo with the message it gets, in a run of its own; the macros are defined first.
TEST_F(NameHintTest, UnknownOpNamesTheNearestKnownName) {
  struct Case {
    const char* what;
    const char* source;
    const char* syntax;
    const char* err;  // after the position prefix
  };
  const char* const MACROS =
      "SetVar macro\n endm\nsetvarr macro\n endm\nclrall macro\n endm\nnolistx macro\n endm\n";
  const Case cases[] = {
      {"one substitution", " jnp $10\n", "classic",
       "Unrecognized Mnemonic \"jnp\" (did you mean \"jmp\"?)"},
      {"one letter too many: daa comes before lda in the table", " ldaa #1\n", "as09",
       "Unrecognized Mnemonic \"ldaa\" (did you mean \"daa\"?)"},
      {"tie between instructions: table order", " ldz #1\n", "classic",
       "Unrecognized Mnemonic \"ldz\" (did you mean \"lda\"?)"},
      {"a directive", " incbim \"a\"\n", "classic",
       "Unrecognized Mnemonic \"incbim\" (did you mean \"incbin\"?)"},
      {"an instruction before a directive at the same distance", " ord 1\n", "classic",
       "Unrecognized Mnemonic \"ord\" (did you mean \"ora\"?)"},
      {"a directive before a macro at the same distance", " nolistt\n", "classic",
       "Unrecognized Mnemonic \"nolistt\" (did you mean \"nolist\"?)"},
      {"a macro in its own case", " clralll\n", "classic",
       "Unrecognized Mnemonic \"clralll\" (did you mean \"clrall\"?)"},
      {"a macro differing only in case comes first", " SETVARR\n", "classic",
       "Unrecognized Mnemonic \"setvarr\" (did you mean \"setvarr\"?)"},
      {"the other macro differing only in case", " setvar\n", "as09",
       "Unrecognized Mnemonic \"setvar\" (did you mean \"SetVar\"?)"},
      {"no near name", " bogus 1\n", "classic", "Unrecognized Mnemonic \"bogus\""},
      {"no near name in the as09 syntax", " frobnicate 1,2,3\n", "as09",
       "Unrecognized Mnemonic \"frobnicate\""},
      {"an as09 directive is no hint in the classic syntax", " noopts\n", "classic",
       "Unrecognized Mnemonic \"noopts\""},
      {"an as09 directive is one in its own syntax", " noopts\n", "as09",
       "Unrecognized Mnemonic \"noopts\" (did you mean \"noopt\"?)"},
  };
  for (const Case& c : cases) {
    const RunResult r =
        run_patch(std::string(MACROS) + c.source, {"-q", std::string("--syntax=") + c.syntax});
    EXPECT_EQ(1, r.status) << c.what;
    EXPECT_EQ(std::string("\"patch.asm\", Line 9: Error: ") + c.err + "\n", r.err) << c.what;
  }
}

// In the as09 syntax the rest of the line is not read: one error, not a second one about the
// operand that belongs to nothing.
TEST_F(NameHintTest, RestOfAnUnknownOpsLineIsNotChecked) {
  const RunResult r = run_patch(" jnp setup_level extra\n", {"-q", "--syntax=as09"});
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("\"patch.asm\", Line 1: Error: Unrecognized Mnemonic \"jnp\" (did you mean \"jmp\"?)\n",
            r.err);
}

}  // namespace
