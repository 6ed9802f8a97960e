// m6809/register_operands.cpp: exg/tfr register pairs and pshs/puls/pshu/pulu register lists.
// Both always emit their post byte once the opcode is out, so the statement keeps its size.
#include "m6809/register_operands.hpp"

#include "diagnostics.hpp"
#include "m6809/registers.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "run_state.hpp"

namespace {

// A stack instruction cannot move its own stack pointer.
struct StackRefusal {
  int opcode;
  int reg;
  const char* message;
};
constexpr StackRefusal STACK_REFUSALS[] = {
    // clang-format off
    // opcode  register  message
    {0x34,     REG_S,    "Can't Push S on S"},   // pshs
    {0x36,     REG_U,    "Can't Push U on U"},   // pshu
    {0x35,     REG_S,    "Can't Pull S from S"}, // puls
    {0x37,     REG_U,    "Can't Pull U from U"}, // pulu
    // clang-format on
};

bool is_wide_register(int reg) { return reg >= REG_D && reg <= REG_PC; }

// Returns the exg/tfr post byte for "first,second" at at, or 0 after reporting the fault.
int read_register_pair(M6809Run& run, const char*& at) {
  const int first = regnum(run, at);
  skip_register_name(at);
  if (first == REG_NONE) {
    error(run, "Register Name Required");
    return 0;
  }
  if (take_char(at) != ',') {
    error(run, "Missing ,");
    return 0;
  }
  const int second = regnum(run, at);
  skip_register_name(at);
  if (second == REG_NONE) {
    error(run, "Register Name Required");
    return 0;
  }
  if (first == REG_PCR || second == REG_PCR) {
    error(run, "PCR illegal here");
    return 0;
  }
  if (is_wide_register(first) != is_wide_register(second)) {
    error(run, "Register Size Mismatch");
    return 0;
  }
  return first * 16 + second;
}

// Returns why reg cannot be listed after the stack instruction opcode, or nullptr.
const char* list_refusal(int opcode, int reg) {
  if (reg == REG_NONE || reg == REG_PCR) return "Illegal Register Name";
  for (const StackRefusal& r : STACK_REFUSALS)
    if (r.opcode == opcode && r.reg == reg) return r.message;
  return nullptr;
}

}  // namespace

void do_register_pair(M6809Run& run, const char*& at, int code) {
  emit(run, code);
  emit(run, read_register_pair(run, at));
}

// Registers may repeat and overlap (D,A): each is ORed in and charged on its own. A refused
// item contributes nothing and the list goes on.
void do_register_list(M6809Run& run, const char*& at, int code) {
  if (*at == '\0') {
    error(run, "Register List Required");
    return;
  }
  emit(run, code);
  int32_t mask = 0;
  do {
    const int reg = regnum(run, at);
    if (const char* refusal = list_refusal(code, reg)) {
      error(run, "%s", refusal);
    } else {
      mask |= PUSH_PULL_BITS[reg];
      add_cycles(run, PUSH_PULL_CYCLES[reg]);
    }
    skip_register_name(at);
  } while (take_char(at) ==
           ',');  // the character that ends an item; anything but ',' ends the list
  emit(run, mask);
}
