// m6809/operand_forms.cpp: the direct page, the choice of form and the displacement from the
// location counter, for every encoder.
#include "m6809/operand_forms.hpp"

#include "output/emitter.hpp"
#include "run_state.hpp"

namespace {

constexpr uint32_t ADDRESS_MAX = 0xFFFF;

}  // namespace

void assume_direct_page(M6809Run& run, int32_t page) { run.direct_page = page; }

// The direct form gives only the low byte; the 6809 takes the high byte from DP, assumed to
// hold the run's direct page (setdp). So an address in $0000-$FFFF whose high byte is that page is on it;
// nothing else is (every negative value included).
bool on_direct_page(M6809Run& run, int32_t address) {
  const auto unsigned_address = static_cast<uint32_t>(address);
  return unsigned_address <= ADDRESS_MAX &&
         (unsigned_address >> 8) == static_cast<uint32_t>(run.direct_page);
}

bool use_word_form(SizeChoice size, bool fits_byte) {
  if (size == SizeChoice::word) return true;
  if (size == SizeChoice::byte) return false;
  return !fits_byte;
}

int32_t pc_relative(M6809Run& run, int32_t target, int length) {
  return static_cast<int32_t>(static_cast<uint32_t>(target) -
                              static_cast<uint32_t>(run.emitter.pc) -
                              static_cast<uint32_t>(length));
}
