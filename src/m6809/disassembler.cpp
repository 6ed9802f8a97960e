// m6809/disassembler.cpp: the instruction table read backwards (opcode to row and form) and the
// operand writer, which marks a size ('<', '>', '<<') wherever the encoder would choose another.
// The encoder's choices mirrored here: m6809/encoder.cpp, indexed.cpp, branches.cpp.
#include "m6809/disassembler.hpp"

#include <array>

#include "diagnostics.hpp"
#include "m6809/instruction_table.hpp"
#include "m6809/operand_forms.hpp"
#include "m6809/vectrex_names.hpp"

namespace {

constexpr uint32_t ADDRESS_SPACE = 0x10000;
constexpr uint32_t DIRECT_PAGE_SIZE = 0x100;
constexpr uint8_t NO_ROW = 0xFF;
constexpr uint8_t JMP_EXTENDED_OPCODE = address_forms(instruction_row("jmp")).extended_opcode;
constexpr uint8_t JSR_EXTENDED_OPCODE = address_forms(instruction_row("jsr")).extended_opcode;

// One opcode of one page: the table row that encodes it and the operand form.
struct Decoding {
  uint8_t row = NO_ROW;
  OperandForm form = OperandForm::none;
};
using OpcodePage = std::array<Decoding, 256>;
using OpcodeMap = std::array<OpcodePage, 3>;  // no prefix, PAGE2_PREFIX, PAGE3_PREFIX

// The opcodes a class encodes: page prefix, offset from the row's code, operand form.
struct ClassOpcode {
  int prefix;
  int offset;
  OperandForm form;
};

// Fills in the opcodes of row; an opcode already taken keeps its first row, so of two
// aliases (asl and lsl, bcc and bhs, ...) the one that sorts first names the opcode.
void add_row(OpcodeMap& map, uint8_t row) {
  using F = OperandForm;
  const auto general = [](int prefix, F immediate) {
    return std::array<ClassOpcode, 4>{{{prefix, 0, immediate},
                                       {prefix, DIRECT_OFFSET, F::direct},
                                       {prefix, INDEXED_OFFSET, F::indexed},
                                       {prefix, EXTENDED_OFFSET, F::extended}}};
  };
  std::array<ClassOpcode, 4> opcodes{};
  std::size_t first = 0;  // the stores and jsr have no immediate column
  std::size_t count = 1;
  switch (table[row].cls) {
    // clang-format off
    case CL_INHERENT:        opcodes[0] = {NO_PREFIX, 0, F::none}; break;
    case CL_INHERENT_P2:     opcodes[0] = {PAGE2_PREFIX, 0, F::none}; break;
    case CL_INHERENT_P3:     opcodes[0] = {PAGE3_PREFIX, 0, F::none}; break;
    case CL_GENERAL8:        opcodes = general(NO_PREFIX, F::imm8); count = 4; break;
    case CL_GENERAL16:       opcodes = general(NO_PREFIX, F::imm16); count = 4; break;
    case CL_GENERAL16_P2:    opcodes = general(PAGE2_PREFIX, F::imm16); count = 4; break;
    case CL_GENERAL16_P3:    opcodes = general(PAGE3_PREFIX, F::imm16); count = 4; break;
    case CL_NO_IMMEDIATE:    opcodes = general(NO_PREFIX, F::none); first = 1; count = 4; break;
    case CL_NO_IMMEDIATE_P2: opcodes = general(PAGE2_PREFIX, F::none); first = 1; count = 4; break;
    case CL_IMMEDIATE8:      opcodes[0] = {NO_PREFIX, 0, F::imm8}; break;
    case CL_SHORT_BRANCH:    opcodes[0] = {NO_PREFIX, 0, F::rel8}; break;
    case CL_LONG_BRANCH:     opcodes[0] = {NO_PREFIX, 0, F::rel16}; break;
    case CL_LONG_BRANCH_P2:  opcodes[0] = {PAGE2_PREFIX, 0, F::rel16}; break;
    case CL_REGISTER_PAIR:   opcodes[0] = {NO_PREFIX, 0, F::pair}; break;
    case CL_INDEXED_ONLY:    opcodes[0] = {NO_PREFIX, 0, F::indexed}; break;
    case CL_REGISTER_LIST:   opcodes[0] = {NO_PREFIX, 0, F::list}; break;
    case CL_MEMORY:
      opcodes = {{{NO_PREFIX, 0, F::direct},
                  {NO_PREFIX, MEMORY_INDEXED_OFFSET, F::indexed},
                  {NO_PREFIX, MEMORY_EXTENDED_OFFSET, F::extended}}};
      count = 3;
      break;
    // clang-format on
    default: return;  // sys is swi and a data byte; directive rows encode nothing
  }
  for (std::size_t i = first; i < count; ++i) {
    const ClassOpcode& c = opcodes[i];
    const int page = c.prefix == NO_PREFIX ? 0 : c.prefix == PAGE2_PREFIX ? 1 : 2;
    Decoding& slot = map[page][static_cast<uint8_t>(table[row].code + c.offset)];
    if (slot.row == NO_ROW) slot = {row, c.form};
  }
}

const OpcodeMap& opcode_map() {
  static const OpcodeMap map = [] {
    OpcodeMap built{};
    for (std::size_t row = 0; row < TABLE_ROWS; ++row) add_row(built, static_cast<uint8_t>(row));
    return built;
  }();
  return map;
}

// Reads the image, noting when a byte lies past its end.
struct Reader {
  std::span<const uint8_t> image;
  uint32_t at;
  bool complete = true;

  uint8_t byte() {
    if (at >= image.size()) {
      complete = false;
      ++at;
      return 0;
    }
    return image[at++];
  }
  uint16_t word() {
    const uint8_t high = byte();
    return static_cast<uint16_t>(high << 8 | byte());
  }
};

int32_t signed8(uint32_t byte) { return static_cast<int32_t>(byte ^ 0x80u) - 0x80; }
int32_t signed16(uint32_t word) { return static_cast<int32_t>(word ^ 0x8000u) - 0x8000; }
uint32_t wrap16(int64_t value) { return static_cast<uint32_t>(value) & 0xFFFFu; }

// Decodes the indexed post byte and its offset bytes; false for a post byte no 6809
// instruction has (the opcode then starts no instruction).
bool decode_indexed(Reader& in, Instruction& out) {
  out.post_address = in.at;
  const uint8_t post = in.byte();
  out.post = post;
  if ((post & 0x80) == 0) {
    out.indexed = IndexedForm::offset5;
    out.value = static_cast<int32_t>((post & 0x1Fu) ^ 0x10u) - 0x10;
    return true;
  }
  out.indirect = (post & 0x10) != 0;
  const bool register_bits = (post & 0x60) != 0;
  switch (post & 0x0F) {
    case 0x0:
      out.indexed = IndexedForm::increment;
      out.value = 1;
      break;
    case 0x1:
      out.indexed = IndexedForm::increment;
      out.value = 2;
      break;
    case 0x2:
      out.indexed = IndexedForm::decrement;
      out.value = 1;
      break;
    case 0x3:
      out.indexed = IndexedForm::decrement;
      out.value = 2;
      break;
    case 0x4: out.indexed = IndexedForm::no_offset; break;
    case 0x5:
    case 0x6:
    case 0xB: out.indexed = IndexedForm::accumulator; break;
    case 0x8:
      out.indexed = IndexedForm::offset8;
      out.value = signed8(in.byte());
      break;
    case 0x9:
      out.indexed = IndexedForm::offset16;
      out.value = signed16(in.word());
      break;
    case 0xC:
      out.indexed = IndexedForm::pc8;
      out.value = signed8(in.byte());
      out.value = static_cast<int32_t>(wrap16(int64_t{in.at} + out.value));
      out.refused |= register_bits;  // the 6809 ignores them; the assembler writes 0
      break;
    case 0xD:
      out.indexed = IndexedForm::pc16;
      out.value = signed16(in.word());
      out.value = static_cast<int32_t>(wrap16(int64_t{in.at} + out.value));
      out.refused |= register_bits;
      break;
    case 0xF:
      if (!out.indirect) return false;
      out.indexed = IndexedForm::ext_indirect;
      out.value = in.word();
      out.refused |= register_bits;
      break;
    default: return false;  // 7, A, E
  }
  // ,R+ and ,-R have no indirect form.
  if (out.indirect && (post & 0x0F) <= 0x2 && (post & 0x0F) != 0x1) out.refused = true;
  return true;
}

bool wide_register(uint32_t code) { return code <= 5; }
bool narrow_register(uint32_t code) { return code >= 8 && code <= 11; }

}  // namespace

Instruction decode_instruction(std::span<const uint8_t> image, uint32_t address) {
  Instruction out;
  out.address = address;
  Reader in{image, address};
  uint8_t opcode = in.byte();
  int page = 0;
  if (opcode == PAGE2_PREFIX || opcode == PAGE3_PREFIX) {
    page = opcode == PAGE2_PREFIX ? 1 : 2;
    opcode = in.byte();
  }
  const Decoding decoding = opcode_map()[page][opcode];
  if (!in.complete && page != 0) out.complete = false;
  if (decoding.row == NO_ROW) {
    out.length = 0;
    return out;
  }
  out.mnemonic = table[decoding.row].mnemonic;
  out.form = decoding.form;
  out.opcode = opcode;
  switch (decoding.form) {
    case OperandForm::none: break;
    case OperandForm::imm8:
    case OperandForm::direct: out.value = in.byte(); break;
    case OperandForm::imm16:
    case OperandForm::extended: out.value = in.word(); break;
    case OperandForm::indexed:
      if (!decode_indexed(in, out)) {
        out = Instruction{};
        out.address = address;
        out.complete = in.complete;
        return out;
      }
      break;
    case OperandForm::rel8: {
      const int32_t displacement = signed8(in.byte());
      out.value = static_cast<int32_t>(in.at) + displacement;
      out.refused = out.value < 0 || out.value >= static_cast<int32_t>(ADDRESS_SPACE);
      break;
    }
    case OperandForm::rel16: {
      const int32_t displacement = signed16(in.word());
      out.value = static_cast<int32_t>(wrap16(int64_t{in.at} + displacement));
      break;
    }
    case OperandForm::pair:
      out.post = in.byte();
      out.refused = !((wide_register(out.post >> 4) && wide_register(out.post & 0xFu)) ||
                      (narrow_register(out.post >> 4) && narrow_register(out.post & 0xFu)));
      break;
    case OperandForm::list:
      out.post = in.byte();
      out.refused = out.post == 0;
      break;
  }
  out.length = in.at - address;
  out.complete = in.complete;
  return out;
}

bool jump_target(const Instruction& instruction, uint32_t& target) {
  target = static_cast<uint32_t>(instruction.value);
  switch (instruction.form) {
    case OperandForm::extended:
      return instruction.opcode == JMP_EXTENDED_OPCODE || instruction.opcode == JSR_EXTENDED_OPCODE;
    case OperandForm::rel16: return true;
    case OperandForm::rel8: return !instruction.refused;
    case OperandForm::indexed:
      return instruction.indexed == IndexedForm::pc8 || instruction.indexed == IndexedForm::pc16;
    default: return false;
  }
}

namespace {

// exg/tfr register codes; the codes no register has are written as numbers.
constexpr const char* PAIR_NAMES[16] = {
    // clang-format off
    "d", "x", "y", "u", "s", "pc", "6", "7", "a", "b", "cc", "dp", "12", "13", "14", "15",
    // clang-format on
};
// The index register of post-byte bits 6-5.
constexpr const char* INDEX_NAMES[4] = {"x", "y", "u", "s"};

// Push/pull mask bits in the order the 6809 pushes them, last first; 0x40 is the other stack.
struct ListBit {
  uint8_t bit;
  const char* name;
};
constexpr ListBit LIST_BITS[] = {
    // clang-format off
    {0x01, "cc"}, {0x02, "a"}, {0x04, "b"}, {0x08, "dp"},
    {0x10, "x"},  {0x20, "y"}, {0x40, ""},  {0x80, "pc"},
    // clang-format on
};
constexpr uint8_t PSHS_OPCODE = 0x34;
constexpr uint8_t PULS_OPCODE = 0x35;

// $ and at least digits hex digits, as many as value needs.
std::string hex(uint32_t value, int digits) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  std::string text = "$";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0xF];
  return text;
}

// A signed number in hex: $10, -$10.
std::string signed_hex(int32_t value) {
  return value < 0 ? "-" + hex(0u - static_cast<uint32_t>(value), 2)
                   : hex(static_cast<uint32_t>(value), 2);
}

// An address as written: the label of a jump target, else its name, else the number. forward
// tells whether a label is defined further down, which makes the encoder choose the long form
// in pass 1.
std::string address_text(uint32_t target, const Instruction& instruction, const TextStyle& style,
                         bool& forward) {
  forward = false;
  uint32_t jump = 0;
  if (style.labels != nullptr && jump_target(instruction, jump) && target < ADDRESS_SPACE &&
      (*style.labels)[target]) {
    forward = target > instruction.address;
    return string_printf("L%04X", target);
  }
  if (const char* name = name_of_address(target)) {
    if (style.names_used != nullptr) style.names_used->push_back(target);
    return name;
  }
  return hex(target, 4);
}

std::string indexed_text(const Instruction& in, const TextStyle& style) {
  const std::string reg = INDEX_NAMES[(in.post >> 5) & 3];
  std::string text;
  bool forward = false;
  switch (in.indexed) {
    case IndexedForm::offset5:
      // 0,R written plainly takes the no-offset form.
      text = in.value == 0 ? "<<0," + reg : std::to_string(in.value) + "," + reg;
      break;
    case IndexedForm::no_offset: text = "," + reg; break;
    case IndexedForm::offset8:
      // A value that fits 5 bits (and 0, which takes the no-offset form) would come out shorter.
      text = (in.value == 0 || (!in.indirect && fits_signed(in.value, 5)) ? "<" : "") +
             signed_hex(in.value) + "," + reg;
      break;
    case IndexedForm::offset16:
      text = (fits_signed(in.value, 8) ? ">" : "") + signed_hex(in.value) + "," + reg;
      break;
    case IndexedForm::accumulator: {
      const uint8_t form = in.post & 0x0F;
      text = std::string(form == 0x5 ? "b" : form == 0x6 ? "a" : "d") + "," + reg;
      break;
    }
    case IndexedForm::increment: text = "," + reg + (in.value == 1 ? "+" : "++"); break;
    case IndexedForm::decrement: text = (in.value == 1 ? ",-" : ",--") + reg; break;
    case IndexedForm::pc8: {
      const std::string target = address_text(static_cast<uint32_t>(in.value), in, style, forward);
      const int64_t offset = int64_t{in.value} - (int64_t{in.post_address} + 2);
      // A label further down takes the long form, and so does a target the offset reaches only
      // by wrapping round the address space (the short form keeps the offset's low byte).
      text =
          (forward || !fits_signed(static_cast<int32_t>(offset), 8) ? "<" : "") + target + ",pcr";
      break;
    }
    case IndexedForm::pc16: {
      const std::string target = address_text(static_cast<uint32_t>(in.value), in, style, forward);
      const int64_t offset8 = int64_t{in.value} - (int64_t{in.post_address} + 2);
      text = (fits_signed(static_cast<int32_t>(offset8), 8) ? ">" : "") + target + ",pcr";
      break;
    }
    case IndexedForm::ext_indirect:
      return "[" + address_text(static_cast<uint32_t>(in.value), in, style, forward) + "]";
  }
  return in.indirect ? "[" + text + "]" : text;
}

std::string list_text(const Instruction& in) {
  const bool system_stack = in.opcode == PSHS_OPCODE || in.opcode == PULS_OPCODE;
  std::string text;
  for (const ListBit& bit : LIST_BITS) {
    if ((in.post & bit.bit) == 0) continue;
    if (!text.empty()) text += ",";
    text += bit.bit == 0x40 ? (system_stack ? "u" : "s") : bit.name;
  }
  return text;
}

}  // namespace

std::string operand_text(const Instruction& in, const TextStyle& style) {
  const bool classic = style.syntax == Syntax::classic;
  bool forward = false;
  switch (in.form) {
    case OperandForm::none: return "";
    case OperandForm::imm8: return "#" + hex(static_cast<uint32_t>(in.value), 2);
    case OperandForm::imm16: return "#" + hex(static_cast<uint32_t>(in.value), 4);
    case OperandForm::direct:
      // A fresh classic source assumes DP on page 0; as09 without its optimiser takes the
      // direct form only when asked.
      return (classic ? "" : "<") + hex(static_cast<uint32_t>(in.value), 2);
    case OperandForm::extended: {
      const auto target = static_cast<uint32_t>(in.value);
      const std::string text = address_text(target, in, style, forward);
      return (classic && target < DIRECT_PAGE_SIZE ? ">" : "") + text;
    }
    case OperandForm::indexed: return indexed_text(in, style);
    case OperandForm::rel8:
    case OperandForm::rel16:
      return address_text(static_cast<uint32_t>(in.value) & 0xFFFFu, in, style, forward);
    case OperandForm::pair:
      return std::string(PAIR_NAMES[in.post >> 4]) + "," + PAIR_NAMES[in.post & 0xF];
    case OperandForm::list: return list_text(in);
  }
  return "";
}

std::string instruction_text(const Instruction& instruction, const TextStyle& style) {
  if (instruction.mnemonic == nullptr) return "";
  const std::string operand = operand_text(instruction, style);
  return operand.empty() ? instruction.mnemonic : std::string(instruction.mnemonic) + " " + operand;
}
