// m6809/encoder.cpp: the operand classifier, the class dispatcher do_op and the general modes.
// do_gen and the read-modify-write group share one direct/extended choice and one
// extended-indirect encoder; only their opcode offsets differ.
#include "m6809/encoder.hpp"

#include <array>

#include "diagnostics.hpp"
#include "m6809/as09_optimiser.hpp"
#include "m6809/branches.hpp"
#include "m6809/indexed.hpp"
#include "m6809/instruction_table.hpp"
#include "m6809/register_operands.hpp"
#include "m6809/registers.hpp"
#include "output/emitter.hpp"
#include "output/image.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"
#include "scanning.hpp"
#include "source_syntax.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/name_chars.hpp"

namespace {

// Where classify_operand's search for an indexing comma stops: the comma, the NUL, the blanks
// and the quotes that begin a character constant.
constexpr std::array<bool, 256> MODE_SCAN_STOPS = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {',', '\0', ' ', '\t', '\'', '"'}) table[c] = true;
  return table;
}();

// Steps over the character constant at p, at its quote: 'c in the classic syntax (any byte,
// a comma or a blank too), quoted text up to its closing quote where strings are quoted.
const char* skip_character_constant(const char* p, bool quoted) {
  if (quoted) {
    const char* const close = closing_quote(p);
    return *close == '\0' ? close : close + 1;
  }
  if (*p == '"') return p + 1;  // no character constant in the classic syntax
  return p[1] == '\0' ? p + 1 : p + 2;
}

// True when the blank at p follows the word hi or lo, which may stand before an indexed offset.
bool after_hi_or_lo(const char* operand, const char* p) {
  if (p - operand < 2 || (p - operand > 2 && is_name_char(static_cast<unsigned char>(p[-3]))))
    return false;
  const char first = static_cast<char>(p[-2] | 0x20);
  const char second = static_cast<char>(p[-1] | 0x20);
  return (first == 'h' && second == 'i') || (first == 'l' && second == 'o');
}

// Evaluates the expression at at and emits its value as one byte or as a word, high byte first.
void emit_operand(M6809Run& run, const char*& at, bool word) {
  const int32_t value = eval(run, at).value;
  if (word)
    emit_word(run, value);
  else
    emit(run, value);
}

// #value: the opcode first, then the value.
void encode_immediate(M6809Run& run, const char*& at, int code, bool word) {
  emit(run, code);
  skip_char(at, '#');
  emit_operand(run, at, word);
}

// A plain address: direct on the direct page, extended elsewhere. In the as09 syntax without the
// optimiser nothing takes the direct form unless forced.
void encode_address(M6809Run& run, const char*& at, int direct_code, int extended_code) {
  const Value target = eval(run, at);
  const bool on_page = on_direct_page(run, target.value) && !optimiser_switched_off(run);
  if (use_word_form(target.size, on_page)) {
    emit(run, extended_code);
    emit_word(run, target.value);
    add_cycles(run, EXTENDED_CYCLES);
  } else {
    emit(run, direct_code);
    emit(run, target.value);
    add_cycles(run, DIRECT_CYCLES);
  }
}

// [address]: the indexed opcode with the extended-indirect post byte, then the address.
void encode_ext_indirect(M6809Run& run, const char*& at, int indexed_code) {
  skip_char(at, '[');
  emit(run, indexed_code);
  emit(run, EXT_INDIRECT_POSTBYTE);
  emit_operand(run, at, true);
  add_cycles(run, EXT_INDIRECT_CYCLES);
  if (*at == ']')
    ++at;
  else
    error(run, "Missing ']'");
}

// Read-modify-write group: the row's code is the direct form. '#' is not refused: the
// evaluator passes over it and the value is taken as an address.
void do_memory(M6809Run& run, const char*& at, int code, int mode) {
  switch (mode) {
    case MODE_INDEXED: do_indexed(run, at, code + MEMORY_INDEXED_OFFSET); break;
    case MODE_EXT_INDIRECT: encode_ext_indirect(run, at, code + MEMORY_INDEXED_OFFSET); break;
    default: encode_address(run, at, code, code + MEMORY_EXTENDED_OFFSET); break;
  }
}

void do_inherent(M6809Run& run, int prefix, int code) {
  if (prefix != NO_PREFIX) emit(run, prefix);
  emit(run, code);
}

// 16-bit registers: the page prefix goes out in every mode, the immediate value is a word.
void do_general16(M6809Run& run, const char*& at, int prefix, int code, int mode) {
  if (prefix != NO_PREFIX) emit(run, prefix);
  if (mode == MODE_IMMEDIATE)
    encode_immediate(run, at, code, true);
  else
    do_gen(run, at, code, mode);
}

// Stores and jsr: no immediate form, and a refused statement emits not even its prefix.
void do_no_immediate(M6809Run& run, const char*& at, int prefix, int code, int mode) {
  if (mode == MODE_IMMEDIATE) {
    error(run, "Immediate Addressing Illegal");
    return;
  }
  if (prefix != NO_PREFIX) emit(run, prefix);
  do_gen(run, at, code, mode);
}

// andcc, orcc, cwai: the operand is evaluated before the opcode goes out.
void do_immediate_only(M6809Run& run, const char*& at, int code, int mode) {
  if (mode != MODE_IMMEDIATE) {
    error(run, "Immediate Operand Required");
    return;
  }
  skip_char(at, '#');
  const int32_t value = eval(run, at).value;
  emit(run, code);
  emit(run, value);
}

// lea: only an indexed operand, the extended-indirect [address] included; a leading '#' is
// ignored whatever follows it.
void do_indexed_only(M6809Run& run, const char*& at, int code, int mode) {
  if (*at == '#') {
    ++at;
    do_indexed(run, at, code);
  } else if (mode == MODE_INDEXED) {
    do_indexed(run, at, code);
  } else if (mode == MODE_EXT_INDIRECT) {
    encode_ext_indirect(run, at, code);
  } else {
    error(run, "Indexed Addressing Required");
  }
}

// lbra and lbsr step over a '#' themselves; the other branches leave it to the evaluator.
void do_unconditional_long_branch(M6809Run& run, const char*& at, int code, int mode) {
  if (mode == MODE_IMMEDIATE) skip_char(at, '#');
  do_long_branch(run, at, NO_PREFIX, code);
}

// sys: the swi opcode followed by one byte of the operand's value.
void do_swi_byte(M6809Run& run, const char*& at) {
  emit(run, SWI_OPCODE);
  emit_operand(run, at, false);
}

// as09 gives two inherent instructions a number: nop n is n nops (none for 0), each with its
// cycles; swi 1, swi 2 and swi 3 are swi, swi2 and swi3.
void do_counted_inherent(M6809Run& run, const char*& at, int code) {
  const int32_t count = eval(run, at).value;
  if (code == SWI_OPCODE) {
    constexpr int SWI_PREFIXES[] = {NO_PREFIX, PAGE2_PREFIX, PAGE3_PREFIX};
    if (count < 1 || count > 3) {
      error(run, "swi takes 1, 2 or 3, not %d", count);
      return;
    }
    do_inherent(run, SWI_PREFIXES[count - 1], code);
    if (count > 1) add_cycles(run, SWI23_EXTRA_CYCLES);
    return;
  }
  if (count < 0 || count > IMAGE_SIZE) {
    error(run, "nop count must be 0-%d, not %d", IMAGE_SIZE, count);
    return;
  }
  for (int32_t i = 0; i < count; ++i) emit(run, NOP_OPCODE);
  add_cycles(run, (count - 1) * NOP_CYCLES);
}

}  // namespace

bool do_as09_form(M6809Run& run, const char*& at, int code, uint8_t cls) {
  const bool address = classify_operand(run, at) == MODE_DIRECT_OR_EXTENDED;
  switch (cls) {
    case CL_INHERENT:
      if (*at == '\0' || (code != NOP_OPCODE && code != SWI_OPCODE)) return false;
      do_counted_inherent(run, at, code);
      return true;
    case CL_NO_IMMEDIATE:
      if (code != instruction_row("jsr").code || !address || !optimising(run)) return false;
      optimise_transfer(run, at, Transfer::call);
      return true;
    case CL_MEMORY:
      if (code != instruction_row("jmp").code || !address || !optimising(run)) return false;
      optimise_transfer(run, at, Transfer::jump);
      return true;
    case CL_LONG_BRANCH:
      if (!optimising(run)) return false;
      skip_char(at, '#');
      optimise_transfer(run, at,
                        code == instruction_row("lbra").code ? Transfer::jump : Transfer::call);
      return true;
    case CL_SHORT_BRANCH:
      if (!optimising(run)) return false;
      optimise_short_branch(run, at, code);
      return true;
    case CL_LONG_BRANCH_P2:
      if (!optimising(run)) return false;
      optimise_long_conditional(run, at, code);
      return true;
    default: return false;
  }
}

void start_encoder_pass(M6809Run& run, int /*pass*/) {
  // as09 assumes no direct page until a direct line names one.
  assume_direct_page(run, syntax_rules(run.options.syntax).starting_direct_page);
  start_optimiser(run);
}

int classify_operand(M6809Run& run, const char* operand) {
  if (operand[0] == '#') return MODE_IMMEDIATE;
  // A blank ends the search, so a comma in a comment after a blank is not seen; in the as09
  // syntax the blank after hi or lo does not ("hi $1234,x"). A comma in a character constant
  // is a term, not the index.
  const SyntaxRules& rules = line_rules(run);
  const bool quoted = rules.strings == StringReader::quoted;
  const bool hi_lo = rules.expressions == ExpressionReader::precedence;
  const char* p = operand;
  for (;;) {
    while (!MODE_SCAN_STOPS[static_cast<unsigned char>(*p)]) ++p;
    if (*p == '\'' || *p == '"')
      p = skip_character_constant(p, quoted);
    else if (hi_lo && *p == ' ' && after_hi_or_lo(operand, p))
      ++p;
    else
      break;
  }
  if (*p == ',') return MODE_INDEXED;
  return operand[0] == '[' ? MODE_EXT_INDIRECT : MODE_DIRECT_OR_EXTENDED;
}

bool operand_missing(const char* operand, uint8_t cls) {
  const bool empty = empty_operand(operand);
  const bool mark_only = operand[0] == '#' && empty_operand(operand + 1);
  switch (cls) {
    case CL_GENERAL8:
    case CL_GENERAL16:
    case CL_GENERAL16_P2:
    case CL_GENERAL16_P3:
    case CL_MEMORY:
    case CL_SHORT_BRANCH:
    case CL_LONG_BRANCH:
    case CL_LONG_BRANCH_P2:
    case CL_SWI_BYTE: return empty || mark_only;
    case CL_NO_IMMEDIATE:
    case CL_NO_IMMEDIATE_P2: return empty;  // '#' draws "Immediate Addressing Illegal"
    case CL_IMMEDIATE8: return mark_only;   // nothing draws "Immediate Operand Required"
    default: return false;
  }
}

void do_gen(M6809Run& run, const char*& at, int code, int mode) {
  switch (mode) {
    case MODE_IMMEDIATE: encode_immediate(run, at, code, false); break;
    case MODE_INDEXED: do_indexed(run, at, code + INDEXED_OFFSET); break;
    case MODE_EXT_INDIRECT: encode_ext_indirect(run, at, code + INDEXED_OFFSET); break;
    case MODE_DIRECT_OR_EXTENDED:
      encode_address(run, at, code + DIRECT_OFFSET, code + EXTENDED_OFFSET);
      break;
    default: error(run, "Unknown Addressing Mode"); break;
  }
}

void do_op(M6809Run& run, const char*& at, int code, uint8_t cls) {
  const int mode = classify_operand(run, at);
  switch (cls) {
    // clang-format off
    case CL_INHERENT:        do_inherent(run, NO_PREFIX, code); break;
    case CL_INHERENT_P2:     do_inherent(run, PAGE2_PREFIX, code); break;
    case CL_INHERENT_P3:     do_inherent(run, PAGE3_PREFIX, code); break;
    case CL_GENERAL8:        do_gen(run, at, code, mode); break;
    case CL_GENERAL16:       do_general16(run, at, NO_PREFIX, code, mode); break;
    case CL_GENERAL16_P2:    do_general16(run, at, PAGE2_PREFIX, code, mode); break;
    case CL_GENERAL16_P3:    do_general16(run, at, PAGE3_PREFIX, code, mode); break;
    case CL_NO_IMMEDIATE:    do_no_immediate(run, at, NO_PREFIX, code, mode); break;
    case CL_NO_IMMEDIATE_P2: do_no_immediate(run, at, PAGE2_PREFIX, code, mode); break;
    case CL_IMMEDIATE8:      do_immediate_only(run, at, code, mode); break;
    case CL_SHORT_BRANCH:    do_short_branch(run, at, code); break;
    case CL_LONG_BRANCH_P2:  do_long_branch(run, at, PAGE2_PREFIX, code); break;
    case CL_LONG_BRANCH:     do_unconditional_long_branch(run, at, code, mode); break;
    case CL_REGISTER_PAIR:   do_register_pair(run, at, code); break;
    case CL_INDEXED_ONLY:    do_indexed_only(run, at, code, mode); break;
    case CL_REGISTER_LIST:   do_register_list(run, at, code); break;
    case CL_MEMORY:          do_memory(run, at, code, mode); break;
    case CL_SWI_BYTE:        do_swi_byte(run, at); break;
    // clang-format on
    default: fatal("Error in Mnemonic table");
  }
}
