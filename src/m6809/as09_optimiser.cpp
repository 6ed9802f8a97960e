// m6809/as09_optimiser.cpp: the forms as09 writes. A target known in pass 1 (a number or a name
// defined above) may choose any form; a forward one keeps the size pass 1 gave it, so pass 2
// fills the same bytes (a jmp that became a bra is followed by a nop).
#include "m6809/as09_optimiser.hpp"

#include <cstdint>

#include "diagnostics.hpp"
#include "m6809/branches.hpp"
#include "m6809/operand_forms.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/evaluator.hpp"

namespace {

// The opcodes of the forms a transfer can take.
struct TransferForms {
  uint8_t branch;    // bra, bsr
  uint8_t direct;    // jmp, jsr direct
  uint8_t extended;  // jmp, jsr extended
  int branch_cycles;
  int direct_cycles;
  int extended_cycles;
};
constexpr TransferForms JUMP_FORMS = {0x20, JMP_DIRECT_OPCODE, 0x7E, 3, 3, 4};  // bra, jmp
constexpr TransferForms CALL_FORMS = {0x8D, JSR_DIRECT_OPCODE, 0xBD, 7, 7, 8};  // bsr, jsr

constexpr int SHORT_SIZE = 2;  // opcode and an 8-bit displacement
constexpr int SHORT_CONDITIONAL_CYCLES = 3;
constexpr int LONG_CONDITIONAL_CYCLES = 6;  // taken (lbrn: 5)
constexpr uint8_t BRN_OPCODE = 0x21;        // lbrn takes a cycle less: it never branches

// The displacement from a short instruction at Pc to target, when it fits 8 bits.
bool in_short_reach(M6809Run& run, int32_t target) {
  return fits_signed(pc_relative(run, target, SHORT_SIZE), 8);
}

void emit_branch(M6809Run& run, uint8_t opcode, int32_t target, int cycles) {
  const int32_t displacement = pc_relative(run, target, SHORT_SIZE);  // from Pc before the opcode
  emit(run, opcode);
  emit(run, displacement);
  set_cycles(run, cycles);
}

void emit_direct(M6809Run& run, uint8_t opcode, int32_t target, int cycles) {
  emit(run, opcode);
  emit(run, target);
  set_cycles(run, cycles);
}

void emit_extended(M6809Run& run, uint8_t opcode, int32_t target, int cycles) {
  emit(run, opcode);
  emit_word(run, target);
  set_cycles(run, cycles);
}

void emit_long_conditional(M6809Run& run, int code, int32_t target) {
  emit_long_branch(run, PAGE2_PREFIX, code, target);
  set_cycles(run, code == BRN_OPCODE ? LONG_CONDITIONAL_CYCLES - 1 : LONG_CONDITIONAL_CYCLES);
}

// A forward jump keeps pass 1's three bytes: a shorter form is followed by a nop.
void pad_to_three_bytes(M6809Run& run) {
  emit(run, NOP_OPCODE);
  add_cycles(run, NOP_CYCLES);
}

// The target of a transfer, taken as forward inside a block: the distance from a place not yet
// known must not choose the form, so that pass 2 keeps the size pass 1 gave.
Value transfer_target(M6809Run& run, const char*& at) {
  Value target = eval(run, at);
  if (in_placed_block(run) && !target.forward()) [[unlikely]]
    target.forward_terms = 1;
  return target;
}

}  // namespace

void optimise_transfer(M6809Run& run, const char*& at, Transfer kind) {
  const TransferForms& forms = kind == Transfer::jump ? JUMP_FORMS : CALL_FORMS;
  const Value target = transfer_target(run, at);
  // '<' and '>' keep the form they force.
  if (target.size == SizeChoice::byte) {
    emit_direct(run, forms.direct, target.value, forms.direct_cycles);
    return;
  }
  if (target.size == SizeChoice::word && !target.forward()) {
    emit_extended(run, forms.extended, target.value, forms.extended_cycles);
    return;
  }
  if (target.forward()) {
    // A call keeps its size; a jump may be shortened in pass 2, when its target is known.
    if (kind == Transfer::jump && run.pass == 2 && in_short_reach(run, target.value)) {
      emit_branch(run, forms.branch, target.value, forms.branch_cycles);
      pad_to_three_bytes(run);
    } else if (kind == Transfer::jump && run.pass == 2 && on_direct_page(run, target.value)) {
      emit_direct(run, forms.direct, target.value, forms.direct_cycles);
      pad_to_three_bytes(run);
    } else {
      emit_extended(run, forms.extended, target.value, forms.extended_cycles);
    }
    return;
  }
  // A branch wins over the direct page when both would do.
  if (in_short_reach(run, target.value))
    emit_branch(run, forms.branch, target.value, forms.branch_cycles);
  else if (on_direct_page(run, target.value))
    emit_direct(run, forms.direct, target.value, forms.direct_cycles);
  else
    emit_extended(run, forms.extended, target.value, forms.extended_cycles);
}

void optimise_short_branch(M6809Run& run, const char*& at, int code) {
  const Value target = transfer_target(run, at);
  if (in_short_reach(run, target.value) || (target.forward() && run.pass == 1)) {
    emit_short_branch(run, code, target.value);
    return;
  }
  // Out of reach: bra and bsr take the jump or call of the same target, the conditional
  // branches their long form; a forward target must keep the two bytes of pass 1.
  const bool unconditional = code == JUMP_FORMS.branch || code == CALL_FORMS.branch;
  const TransferForms& forms = code == JUMP_FORMS.branch ? JUMP_FORMS : CALL_FORMS;
  if (unconditional && on_direct_page(run, target.value)) {
    emit_direct(run, forms.direct, target.value, forms.direct_cycles);
  } else if (target.forward()) {
    emit_short_branch(run, code, target.value);  // out of range: the error
  } else if (unconditional) {
    emit_extended(run, forms.extended, target.value, forms.extended_cycles);
  } else {
    emit_long_conditional(run, code, target.value);
  }
}

void optimise_long_conditional(M6809Run& run, const char*& at, int code) {
  const Value target = transfer_target(run, at);
  if (!target.forward() && in_short_reach(run, target.value))
    emit_branch(run, static_cast<uint8_t>(code), target.value, SHORT_CONDITIONAL_CYCLES);
  else
    emit_long_conditional(run, code, target.value);
}
