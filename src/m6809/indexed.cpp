// m6809/indexed.cpp: the indexed operand: the post byte that selects register and form, then 0, 1
// or 2 offset bytes. Any prefix and the opcode are out before the operand is read, so a
// program-counter offset is computed from the moving location counter: the address of the post
// byte.
#include "m6809/indexed.hpp"

#include <cstdint>
#include <cstring>

#include "diagnostics.hpp"
#include "m6809/as09_optimiser.hpp"
#include "m6809/operand_forms.hpp"
#include "m6809/registers.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/evaluator.hpp"

namespace {

// Form numbers, the low four bits of the post byte.
enum : int {
  FORM_INCREMENT = 0x00,  // ,R+ (0x01 for ,R++)
  FORM_DECREMENT = 0x02,  // ,-R (0x03 for ,--R)
  FORM_ZERO = 0x04,       // ,R
  FORM_B = 0x05,          // B,R
  FORM_A = 0x06,          // A,R
  FORM_OFFSET8 = 0x08,    // n,R with one offset byte
  FORM_OFFSET16 = 0x09,   // n,R with two offset bytes
  FORM_D = 0x0B,          // D,R
  FORM_PC8 = 0x0C,        // n,PC with one offset byte
  FORM_PC16 = 0x0D,       // n,PC with two offset bytes
};

constexpr int OFFSET5_MASK = 0x1F;  // the 5-bit form keeps its offset in bits 4-0
constexpr int INDEXED_CYCLES = 2;   // every indexed operand
constexpr int INDIRECT_CYCLES = 3;  // on top, for [ ]
constexpr int OFFSET5_CYCLES = 1;
constexpr int OFFSET8_CYCLES = 1;
constexpr int OFFSET16_CYCLES = 4;
constexpr int PC8_CYCLES = 1;
constexpr int PC16_CYCLES = 5;
constexpr int PC8_SIZE = 2;   // post byte and one offset byte
constexpr int PC16_SIZE = 3;  // post byte and two offset bytes

struct AccumulatorForm {
  int reg;
  int form;
  int cycles;
};
constexpr AccumulatorForm ACCUMULATOR_FORMS[] = {
    // clang-format off
    // register  form     cycles
    {REG_A,      FORM_A,  1},
    {REG_B,      FORM_B,  1},
    {REG_D,      FORM_D,  4},
    // clang-format on
};

struct IndexRegister {
  int reg;
  int bits;
};
constexpr IndexRegister INDEX_REGISTERS[] = {
    // clang-format off
    // register  post-byte bits 6-5
    {REG_X,      0x00},
    {REG_Y,      0x20},
    {REG_U,      0x40},
    {REG_S,      0x60},
    // clang-format on
};

// Steps at over consecutive characters c and returns how many there were.
int count_run(const char*& at, char c) {
  int n = 0;
  while (*at == c) {
    ++at;
    ++n;
  }
  return n;
}

// Emits the post byte with a one-byte or a two-byte offset (high byte first) and its cycles.
void emit_with_offset(M6809Run& run, int postbyte, int32_t offset, bool word, int cycles) {
  emit(run, postbyte);
  if (word)
    emit_word(run, offset);
  else
    emit(run, offset);
  add_cycles(run, cycles);
}

// n,PC takes n as the offset itself; n,PCR takes n as a target and the offset counts from the
// end of the instruction, whose length depends on the form chosen.
void encode_pc_offset(M6809Run& run, const Value& n, int base, bool relative) {
  const int32_t offset8 = relative ? pc_relative(run, n.value, PC8_SIZE) : n.value;
  const int32_t offset16 = relative ? pc_relative(run, n.value, PC16_SIZE) : n.value;
  // In a block the offset to a target depends on where the block lands: 16 bits unless '<'.
  const bool placed = relative && in_placed_block(run) && n.size != SizeChoice::byte;
  if (placed || use_word_form(n.size, fits_signed(offset8, 8)))
    emit_with_offset(run, base + FORM_PC16, offset16, true, PC16_CYCLES);
  else
    emit_with_offset(run, base + FORM_PC8, offset8, false, PC8_CYCLES);
}

// ,R+ ,R++ ,-R ,--R. The checks come in a fixed order; the first failure stops the operand.
void encode_auto_step(M6809Run& run, int32_t offset, int base, int reg, int dec, int inc,
                      bool indirect) {
  if (offset != 0) {
    error(run, "Offset must be Zero");
    return;
  }
  if (dec > 2 || inc > 2) {
    error(run, "Auto Inc/Dec by 1 or 2 only");
    return;
  }
  if ((dec == 1 || inc == 1) && indirect) {
    error(run, "No Auto Inc/Dec by 1 for Indirect");
    return;
  }
  if (dec != 0 && inc != 0) {
    error(run, "Can't do both!");
    return;
  }
  const int form = dec != 0 ? FORM_DECREMENT + dec - 1 : FORM_INCREMENT + inc - 1;
  emit(run, base + rtype(run, reg) + form);
  add_cycles(run, dec + inc + 1);
}

// <<n,R: the 5-bit form whatever n is (postbyte holds the register bits); n must fit it, and an
// indirect operand has no such form.
void encode_five_bit_offset(M6809Run& run, int postbyte, int32_t offset, bool indirect) {
  if (indirect) {
    error(run, "No 5-bit offset for Indirect");
    return;
  }
  if (!fits_signed(offset, 5)) {
    error(run, "Offset %d does not fit 5 bits", offset);
    return;
  }
  emit(run, (postbyte & ~INDEXED_BASE) + (offset & OFFSET5_MASK));
  add_cycles(run, OFFSET5_CYCLES);
}

// n,R: the smallest form that holds n, unless '<' or '>' (or a forward reference) decides.
// The sizes are judged on the full signed value, so $FFFF,X is not -1,X. ,R with no offset
// written always takes the no-offset form.
void encode_constant_offset(M6809Run& run, const Value& n, bool written, int base, int reg,
                            bool indirect) {
  const int postbyte = base + rtype(run, reg);
  if (!written) {
    emit(run, postbyte + FORM_ZERO);
    return;
  }
  if (n.size == SizeChoice::none) {
    // as09 without its optimiser writes 0,r with a zero offset byte, as it is written.
    if (n.value == 0 && !optimiser_switched_off(run)) {
      emit(run, postbyte + FORM_ZERO);
      return;
    }
    if (!indirect && fits_signed(n.value, 5)) {
      encode_five_bit_offset(run, postbyte, n.value, indirect);
      return;
    }
  }
  if (use_word_form(n.size, fits_signed(n.value, 8)))
    emit_with_offset(run, postbyte + FORM_OFFSET16, n.value, true, OFFSET16_CYCLES);
  else
    emit_with_offset(run, postbyte + FORM_OFFSET8, n.value, false, OFFSET8_CYCLES);
}

}  // namespace

int rtype(M6809Run& run, int reg) {
  for (const IndexRegister& r : INDEX_REGISTERS)
    if (r.reg == reg) return r.bits;
  error(run, "Illegal Register for Indexed");
  return 0;
}

void abd_index(M6809Run& run, const char*& at, int postbyte) {
  take_char(at);  // the accumulator letter
  take_char(at);  // the character after it, normally ','; not examined
  const int reg = regnum(run, at);
  emit(run, postbyte + rtype(run, reg));
  take_char(at);  // the register letter
}

void do_indexed(M6809Run& run, const char*& at, int opcode) {
  add_cycles(run, INDEXED_CYCLES);
  emit(run, opcode);

  const bool indirect = *at == '[';
  int base = INDEXED_BASE;
  if (indirect) {
    ++at;
    // A ']' anywhere in the rest of the text will do, even one inside a comment.
    if (std::strchr(at, ']') == nullptr) error(run, "Missing ']'");
    add_cycles(run, INDIRECT_CYCLES);
    base = INDIRECT_BASE;
  }

  // A, B or D followed by a delimiter is always an accumulator offset, never an expression.
  const int accumulator = regnum(run, at);
  for (const AccumulatorForm& f : ACCUMULATOR_FORMS) {
    if (f.reg == accumulator) {
      add_cycles(run, f.cycles);
      abd_index(run, at, base + f.form);
      return;
    }
  }

  // "<<" before an offset asks for the 5-bit form.
  const bool five_bit = at[0] == '<' && at[1] == '<';
  if (five_bit) at += 2;
  const bool written = five_bit || *at != ',';
  const Value offset = eval(run, at);  // empty (as in ,X) gives 0
  take_char(at);                       // the ',' that ends the expression; not examined
  const int dec = count_run(at, '-');
  const int reg = regnum(run, at);
  skip_register_name(at);
  const int inc = count_run(at, '+');

  if (reg == REG_PC || reg == REG_PCR) {
    if (dec != 0 || inc != 0) {
      error(run, "Auto Inc/Dec Illegal on PC");
      return;
    }
    if (five_bit) {
      error(run, "No 5-bit offset from PC");
      return;
    }
    // In the as09 syntax n,PC is relative too: n is the target.
    encode_pc_offset(run, offset, base, reg == REG_PCR || line_rules(run).pc_offset_relative);
  } else if (dec != 0 || inc != 0) {
    encode_auto_step(run, offset.value, base, reg, dec, inc, indirect);
  } else if (five_bit) {
    encode_five_bit_offset(run, base + rtype(run, reg), offset.value, indirect);
  } else {
    encode_constant_offset(run, offset, written, base, reg, indirect);
  }
}
