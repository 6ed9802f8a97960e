// front/dispatcher.cpp: one statement: start address, table lookup, label, encoding, and in
// pass 2 the check that only a ';' comment follows what the statement consumed.
#include "front/dispatcher.hpp"

#include <string>

#include "directives/directives.hpp"
#include "driver/diagnostics.hpp"
#include "front/line_reader.hpp"
#include "m6809/encoder.hpp"
#include "m6809/instruction_table.hpp"
#include "state.hpp"
#include "symbols/symbol_table.hpp"

namespace {

// After the operand, one ']' may stand, then blanks and optionally a ';' comment.
void check_trailing_text() {
  if (*Optr == '\0') return;
  if (*Optr == ']') ++Optr;
  Optr = skip_white(Optr);
  if (*Optr == '\0' || *Optr == ';') return;
  stderr_printf("<<<%s>>>\n", Optr);
  warn_any_pass("Comment does not start with comment symbol");
}

}  // namespace

void process() {
  Old_pc = Pc;
  Optr = Operand;
  if (!Op.empty()) {
    const OpEntry* row = mne_look(Op);
    if (row == nullptr) {
      error("Unrecognized Mnemonic \"%.*s\"", static_cast<int>(Op.size()), Op.data());
    } else if (row->cls == CL_DIRECTIVE) {
      do_pseudo(row->code);
    } else {
      if (!Label.empty()) install(std::string(Label), Pc);
      if (Cflag) Cycles = row->cycles;
      do_op(row->code, row->cls);
    }
  } else if (!Label.empty()) {
    install(std::string(Label), Pc);
  }
  if (Pass == 2 && Wflag) check_trailing_text();
}
