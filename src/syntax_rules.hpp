// syntax_rules.hpp: everything the classic and the as09 syntax read differently, one constant
// record per syntax. A line's syntax chooses the record; each reader asks it for its own rule.
#pragma once

#include <cstdint>

#include "source_syntax_kind.hpp"

// How an expression is read.
enum class ExpressionReader : uint8_t {
  left_to_right,  // operators applied in the order written; $hex, %binary, @octal, 'c
  precedence,     // operators by precedence, hi and lo, 0x/0b/base# numbers, "<<" and ">>"
};
// How quoted text is read: fcc's text, the strings of fcb and db, character constants.
enum class StringReader : uint8_t {
  delimited,  // fcc's first character is the delimiter; 'c is one character, no closing quote
  quoted,     // ' or " on both sides, backslash escapes; db and fcc map through cmap
};
// What text left after a statement's operand draws.
enum class TrailingText : uint8_t {
  warning,  // a warning in pass 2, when the option asks for it
  error,    // an error: the comment has been cut off before, so the text can mean nothing
};

// A set of syntaxes, one bit each: the directive table's column of where a directive is known.
using SyntaxSet = uint8_t;
constexpr SyntaxSet syntax_bit(Syntax syntax) {
  return static_cast<SyntaxSet>(1U << static_cast<unsigned>(syntax));
}
constexpr SyntaxSet IN_CLASSIC = syntax_bit(Syntax::classic);
constexpr SyntaxSet IN_AS09 = syntax_bit(Syntax::as09);
constexpr SyntaxSet IN_EVERY_SYNTAX = IN_CLASSIC | IN_AS09;
// True when set holds syntax.
constexpr bool in_syntax(SyntaxSet set, Syntax syntax) { return (set & syntax_bit(syntax)) != 0; }

struct SyntaxRules {
  Syntax syntax;
  // The operand loses its comment and the blanks around operators and punctuation before any
  // reader sees it ("lda 5 , x" is "lda 5,x").
  bool tidy_operand_blanks;
  ExpressionReader expressions;
  TrailingText trailing_text;
  StringReader strings;
  // CC, DP and S are also named CCR, DPR and SP.
  bool long_register_names;
  // The page DP is assumed to hold when a pass starts; -1: none, so that no address takes the
  // direct form until a setdp line names a page.
  int32_t starting_direct_page;
  // if on a name not defined above counts it 0 in both passes (an include guard keeps its
  // branch); otherwise such a condition is an error, since pass 1 cannot know it.
  bool if_unknown_names_count_zero;
  // jmp, jsr and the branches take the form the optimiser chooses, until a noopt line; a bare
  // opt turns it back on. Off, no address takes the direct form unless '<' asks for it, and
  // 0,r keeps a 5-bit zero offset.
  bool optimiser;
  // nop n is n nops; swi n is swi, swi2 or swi3.
  bool counted_inherents;
  // rmb emits zero bytes (as ds does) instead of only moving the location counter.
  bool rmb_zero_fills;
  // n,PC is relative to the location as n,PCR is: n is the target.
  bool pc_offset_relative;
  // A macro call's arguments are split from the operand as written, blanks inside them kept.
  bool macro_arguments_as_written;
  // page n reads its number (a new page unless n lines fit) rather than ignoring the operand.
  bool page_takes_count;
  // struct ... end struct lays out offsets; a line inside one takes no code.
  bool structs;

  // True when an instruction may take a form of this syntax's own (counted, or optimised).
  constexpr bool own_instruction_forms() const { return counted_inherents || optimiser; }
};

// clang-format off
inline constexpr SyntaxRules CLASSIC_RULES{
    .syntax                      = Syntax::classic,
    .tidy_operand_blanks         = false,
    .expressions                 = ExpressionReader::left_to_right,
    .trailing_text               = TrailingText::warning,
    .strings                     = StringReader::delimited,
    .long_register_names         = false,
    .starting_direct_page        = 0,
    .if_unknown_names_count_zero = false,
    .optimiser                   = false,
    .counted_inherents           = false,
    .rmb_zero_fills              = false,
    .pc_offset_relative          = false,
    .macro_arguments_as_written  = false,
    .page_takes_count            = false,
    .structs                     = false,
};
inline constexpr SyntaxRules AS09_RULES{
    .syntax                      = Syntax::as09,
    .tidy_operand_blanks         = true,
    .expressions                 = ExpressionReader::precedence,
    .trailing_text               = TrailingText::error,
    .strings                     = StringReader::quoted,
    .long_register_names         = true,
    .starting_direct_page        = -1,
    .if_unknown_names_count_zero = true,
    .optimiser                   = true,
    .counted_inherents           = true,
    .rmb_zero_fills              = true,
    .pc_offset_relative          = true,
    .macro_arguments_as_written  = true,
    .page_takes_count            = true,
    .structs                     = true,
};
// clang-format on

// The rules of syntax.
constexpr const SyntaxRules& syntax_rules(Syntax syntax) {
  return syntax == Syntax::as09 ? AS09_RULES : CLASSIC_RULES;
}
static_assert(syntax_rules(Syntax::classic).syntax == Syntax::classic &&
                  syntax_rules(Syntax::as09).syntax == Syntax::as09,
              "each syntax reaches its own record");
