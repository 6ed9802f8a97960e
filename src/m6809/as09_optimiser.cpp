// m6809/as09_optimiser.cpp: the forms as09 writes. A target known in pass 1 (a number or a name
// defined above) may choose any form; a forward one keeps the size pass 1 gave it, so pass 2
// fills the same bytes (a jmp that became a bra is followed by a nop).
#include "m6809/as09_optimiser.hpp"

#include <array>
#include <cstdint>

#include "diagnostics.hpp"
#include "m6809/branches.hpp"
#include "m6809/instruction_table.hpp"
#include "m6809/operand_forms.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "output/placement.hpp"
#include "run_state.hpp"
#include "source_syntax.hpp"
#include "symbols/evaluator.hpp"

namespace {

// The forms a transfer can take, with their opcodes and cycles: the branch, and the direct and
// extended forms of the jump or call.
struct TransferForms {
  uint8_t branch;
  int branch_cycles;
  AddressForms address;
};
constexpr TransferForms transfer_forms(const OpEntry& branch, const OpEntry& transfer) {
  return {static_cast<uint8_t>(branch.code), branch.cycles, address_forms(transfer)};
}
constexpr TransferForms JUMP_FORMS = transfer_forms(instruction_row("bra"), instruction_row("jmp"));
constexpr TransferForms CALL_FORMS = transfer_forms(instruction_row("bsr"), instruction_row("jsr"));

// The cycles of the rows of class cls, by opcode: a conditional branch that changes its length
// takes the count of its other form (the long lbrn one less than the others: it never branches).
using CyclesByOpcode = std::array<uint8_t, 256>;
constexpr CyclesByOpcode cycles_by_opcode(uint8_t cls) {
  CyclesByOpcode cycles{};
  for (const OpEntry& row : table)
    if (row.cls == cls) cycles[static_cast<uint8_t>(row.code)] = row.cycles;
  return cycles;
}
constexpr CyclesByOpcode SHORT_BRANCH_CYCLES = cycles_by_opcode(CL_SHORT_BRANCH);
constexpr CyclesByOpcode LONG_CONDITIONAL_CYCLES = cycles_by_opcode(CL_LONG_BRANCH_P2);

constexpr int SHORT_SIZE = 2;  // opcode and an 8-bit displacement

// The displacement from a short instruction at the location counter to target, when it fits 8 bits.
bool in_short_reach(M6809Run& run, int32_t target) {
  return fits_signed(pc_relative(run, target, SHORT_SIZE), 8);
}

void emit_branch(M6809Run& run, uint8_t opcode, int32_t target, int cycles) {
  const int32_t displacement = pc_relative(run, target, SHORT_SIZE);  // from before the opcode
  emit(run, opcode);
  emit(run, displacement);
  set_cycles(run, cycles);
}

void emit_direct(M6809Run& run, const AddressForms& forms, int32_t target) {
  emit(run, forms.direct_opcode);
  emit(run, target);
  set_cycles(run, forms.direct_cycles);
}

void emit_extended(M6809Run& run, const AddressForms& forms, int32_t target) {
  emit(run, forms.extended_opcode);
  emit_word(run, target);
  set_cycles(run, forms.extended_cycles);
}

void emit_long_conditional(M6809Run& run, int code, int32_t target) {
  emit_long_branch(run, PAGE2_PREFIX, code, target);
  set_cycles(run, LONG_CONDITIONAL_CYCLES[static_cast<uint8_t>(code)]);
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
    emit_direct(run, forms.address, target.value);
    return;
  }
  if (target.size == SizeChoice::word && !target.forward()) {
    emit_extended(run, forms.address, target.value);
    return;
  }
  if (target.forward()) {
    // A call keeps its size; a jump may be shortened in pass 2, when its target is known.
    if (kind == Transfer::jump && run.pass == 2 && in_short_reach(run, target.value)) {
      emit_branch(run, forms.branch, target.value, forms.branch_cycles);
      pad_to_three_bytes(run);
    } else if (kind == Transfer::jump && run.pass == 2 && on_direct_page(run, target.value)) {
      emit_direct(run, forms.address, target.value);
      pad_to_three_bytes(run);
    } else {
      emit_extended(run, forms.address, target.value);
    }
    return;
  }
  // A branch wins over the direct page when both would do.
  if (in_short_reach(run, target.value))
    emit_branch(run, forms.branch, target.value, forms.branch_cycles);
  else if (on_direct_page(run, target.value))
    emit_direct(run, forms.address, target.value);
  else
    emit_extended(run, forms.address, target.value);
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
    emit_direct(run, forms.address, target.value);
  } else if (target.forward()) {
    emit_short_branch(run, code, target.value);  // out of range: the error
  } else if (unconditional) {
    emit_extended(run, forms.address, target.value);
  } else {
    emit_long_conditional(run, code, target.value);
  }
}

void optimise_long_conditional(M6809Run& run, const char*& at, int code) {
  const Value target = transfer_target(run, at);
  if (!target.forward() && in_short_reach(run, target.value))
    emit_branch(run, static_cast<uint8_t>(code), target.value,
                SHORT_BRANCH_CYCLES[static_cast<uint8_t>(code)]);
  else
    emit_long_conditional(run, code, target.value);
}
