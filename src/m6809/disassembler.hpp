// m6809/disassembler.hpp: decoding 6809 instructions with the encoder's own instruction table,
// and writing one back as text that the assembler turns into the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "source_syntax.hpp"

// How an instruction's operand is held after the opcode.
enum class OperandForm : uint8_t {
  none,      // inherent
  imm8,      // #n, one byte
  imm16,     // #n, two bytes
  direct,    // one address byte on the direct page
  extended,  // a two-byte address
  indexed,   // a post byte and 0, 1 or 2 more bytes
  rel8,      // a short branch displacement
  rel16,     // a long branch displacement
  pair,      // exg/tfr post byte
  list,      // push/pull register mask
};

// The forms of an indexed post byte.
enum class IndexedForm : uint8_t {
  offset5,       // n,R with n in bits 4-0
  no_offset,     // ,R
  offset8,       // n,R, one offset byte
  offset16,      // n,R, two offset bytes
  accumulator,   // A,R  B,R  D,R
  increment,     // ,R+  ,R++
  decrement,     // ,-R  ,--R
  pc8,           // n,PCR, one offset byte
  pc16,          // n,PCR, two offset bytes
  ext_indirect,  // [address]
};

// One decoded instruction. value holds what the operand names: the immediate value, the
// address, the branch or ,PCR target (the real one, within $0000-$FFFF, except a short branch
// whose target lies past either end), the indexed offset (signed), or the post byte.
struct Instruction {
  uint32_t address = 0;
  uint32_t length = 0;   // bytes from address; 0 when no instruction starts there
  bool complete = true;  // false when the image ends inside it (length is then unsure)
  bool refused = false;  // the assembler would refuse it or write other bytes
  const char* mnemonic = nullptr;
  OperandForm form = OperandForm::none;
  int32_t value = 0;
  uint8_t opcode = 0;  // the opcode byte after any page prefix
  uint8_t post = 0;    // indexed, pair or list post byte
  IndexedForm indexed = IndexedForm::offset5;
  bool indirect = false;      // [ ] around an indexed operand
  uint32_t post_address = 0;  // address of the indexed post byte
};

// Decodes the instruction at address of image (bytes past image.size() are not there).
Instruction decode_instruction(std::span<const uint8_t> image, uint32_t address);

// The address the operand of a branch, a jmp or jsr (extended) or a ,PCR operand leads to:
// the targets that get labels. False for every other operand.
bool jump_target(const Instruction& instruction, uint32_t& target);

// How operands are written.
struct TextStyle {
  Syntax syntax = Syntax::classic;
  // Addresses that carry an L<address> label (65,536 flags), or nullptr for no labels.
  const std::vector<bool>* labels = nullptr;
  // When not nullptr, receives the address of every name written (it may repeat).
  std::vector<uint32_t>* names_used = nullptr;
};

// "sta" and "$C89B": the mnemonic and operand of a decoded instruction that is not refused,
// written so that the assembler (in style.syntax; as09 with noopt) gives the same bytes.
std::string operand_text(const Instruction& instruction, const TextStyle& style);
// The mnemonic, a blank and the operand: "sta $C89B", "nop".
std::string instruction_text(const Instruction& instruction, const TextStyle& style);
