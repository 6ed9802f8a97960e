// m6809/branches.cpp: the relative branches. A displacement counts from the end of the
// instruction: 2 bytes for a short branch, 3 for a long one, 4 with a page prefix.
#include "m6809/branches.hpp"

#include <cstdint>

#include "diagnostics.hpp"
#include "m6809/instruction_table.hpp"
#include "m6809/operand_forms.hpp"
#include "output/emitter.hpp"
#include "run_state.hpp"
#include "symbols/evaluator.hpp"

namespace {

constexpr int SHORT_BRANCH_SIZE = 2;      // opcode, 8-bit displacement
constexpr int LONG_BRANCH_SIZE = 3;       // opcode, 16-bit displacement
constexpr int PREFIX_SIZE = 1;            // the page byte of the conditional long branches
constexpr uint8_t BRANCH_TO_SELF = 0xFE;  // displacement -2: what an out-of-range short branch gets

// The short branch's mnemonic: the first row of the table with that opcode (bcc for bhs).
const char* short_branch_name(int code) {
  for (const OpEntry& row : table)
    if (row.cls == CL_SHORT_BRANCH && row.code == code) return row.mnemonic;
  return "bra";
}

// How far the target lies from the end of the branch, and what reaches it: the long branch of
// the same condition, whose 16-bit displacement reaches the whole address space.
[[gnu::cold]] void report_out_of_range(M6809Run& run, int code, int32_t displacement) {
  const char* name = short_branch_name(code);
  const bool ahead = displacement > 0;
  const int64_t distance = ahead ? int64_t{displacement} : -int64_t{displacement};
  error(run, "Branch out of Range (the target is %lld bytes %s; %s reaches %d: use l%s)",
        static_cast<long long>(distance), ahead ? "ahead" : "behind", name, ahead ? 127 : 128,
        name);
}

}  // namespace

void emit_short_branch(M6809Run& run, int code, int32_t target) {
  const int32_t displacement = pc_relative(run, target, SHORT_BRANCH_SIZE);
  emit(run, code);
  if (run.pass == 2 && !fits_signed(displacement, 8)) {
    report_out_of_range(run, code, displacement);
    emit(run, BRANCH_TO_SELF);
    return;
  }
  emit(run, displacement);
}

void emit_long_branch(M6809Run& run, int prefix, int code, int32_t target) {
  const int size = LONG_BRANCH_SIZE + (prefix != NO_PREFIX ? PREFIX_SIZE : 0);
  const int32_t displacement = pc_relative(run, target, size);
  if (prefix != NO_PREFIX) emit(run, prefix);
  emit(run, code);
  emit_word(run, displacement);
}

void do_short_branch(M6809Run& run, const char*& at, int code) {
  emit_short_branch(run, code, eval(run, at).value);
}

void do_long_branch(M6809Run& run, const char*& at, int prefix, int code) {
  emit_long_branch(run, prefix, code, eval(run, at).value);
}
