// m6809/disassembly_source.cpp: the lines of a disassembled range and their labels and names.
// Decoding is linear from the range's start (after the cartridge header); a byte that starts no
// instruction the assembler would write back the same way becomes an fcb line of its own.
#include "m6809/disassembly_source.hpp"

#include <algorithm>

#include "diagnostics.hpp"
#include "m6809/disassembler.hpp"
#include "m6809/vectrex_names.hpp"

namespace {

constexpr uint8_t TEXT_END = 0x80;        // ends the mark line and every title
constexpr uint32_t TEXT_MAX = 64;         // a longer "text" is not a header field
constexpr uint32_t RECORD_PLACEMENT = 4;  // a title record's height, width, y and x
constexpr uint32_t ADDRESS_SPACE = 0x10000;
constexpr char CARTRIDGE_MARK[] = "g GCE";
constexpr std::size_t LABEL_COLUMN_WIDTH = 8;
constexpr std::size_t MNEMONIC_COLUMN_WIDTH = 8;
constexpr std::size_t COMMENT_COLUMN = 40;

// The length of the text at begin with its $80, or 0 when no $80 ends it within TEXT_MAX.
uint32_t text_length(std::span<const uint8_t> image, uint32_t begin) {
  for (uint32_t at = begin; at < image.size() && at - begin < TEXT_MAX; ++at)
    if (image[at] == TEXT_END) return at + 1 - begin;
  return 0;
}

// One line of the source: a header field, an instruction, or a byte written with fcb. Kept
// small, since a whole image has tens of thousands: the instruction is decoded again to write it.
struct SourceLine {
  uint32_t address = 0;
  uint32_t length = 0;
  enum Kind : uint8_t {
    header,  // item: the header field
    code,
    byte,
    noted_byte,  // the first byte of an instruction not written as one: it goes in the comment
  } kind = byte;
  HeaderItem::Kind item = HeaderItem::bytes;
};

// A character a quoted string holds as itself in both syntaxes.
bool plain_char(uint8_t c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

std::string byte_list(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t b : bytes) text += string_printf(text.empty() ? "$%02X" : ",$%02X", b);
  return text;
}

// The mnemonic and operand of a header field.
std::pair<std::string, std::string> header_text(std::span<const uint8_t> image,
                                                const HeaderItem& item, Syntax syntax,
                                                std::vector<uint32_t>& names_used) {
  const bool classic = syntax == Syntax::classic;
  const std::span<const uint8_t> bytes = image.subspan(item.begin, item.end - item.begin);
  if (item.kind == HeaderItem::word) {
    const uint32_t pointer = bytes[0] << 8 | bytes[1];
    std::string operand = string_printf("$%04X", pointer);
    if (const char* name = name_of_address(pointer)) {
      names_used.push_back(pointer);
      operand = name;
    }
    return {classic ? "fdb" : "dw", operand};
  }
  const std::span<const uint8_t> text = bytes.first(bytes.size() - 1);
  if (item.kind == HeaderItem::text && std::all_of(text.begin(), text.end(), plain_char) &&
      !text.empty())
    return {classic ? "fcc" : "db",
            "\"" + std::string(text.begin(), text.end()) + "\"," + byte_list(bytes.last(1))};
  return {classic ? "fcb" : "db", byte_list(bytes)};
}

// Appends value as digits upper-case hex digits.
void append_hex(std::string& out, uint32_t value, int digits) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += DIGITS[(value >> shift) & 0xF];
}

// "label   mnemonic operand", padded to the comment, then "; $ADDR  bytes  note". A whole
// image makes tens of thousands of lines: they are written straight into out.
void append_line(std::string& out, const std::string& label, const std::string& mnemonic,
                 const std::string& operand, std::span<const uint8_t> bytes, uint32_t address,
                 const std::string& note) {
  const std::size_t start = out.size();
  out += label;
  out.append(label.size() < LABEL_COLUMN_WIDTH ? LABEL_COLUMN_WIDTH - label.size() : 1, ' ');
  out += mnemonic;
  if (!operand.empty()) {
    out.append(
        mnemonic.size() < MNEMONIC_COLUMN_WIDTH ? MNEMONIC_COLUMN_WIDTH - mnemonic.size() : 1, ' ');
    out += operand;
  }
  const std::size_t width = out.size() - start;
  out.append(width < COMMENT_COLUMN ? COMMENT_COLUMN - width : 1, ' ');
  out += "; $";
  append_hex(out, address, 4);
  out += ' ';
  for (const uint8_t b : bytes) {
    out += ' ';
    append_hex(out, b, 2);
  }
  if (!note.empty()) out += "  " + note;
  out += '\n';
}

// The lines of image[start..last]: header fields inside the range, then instructions.
std::vector<SourceLine> range_lines(std::span<const uint8_t> image, uint32_t start, uint32_t last) {
  std::vector<SourceLine> lines;
  lines.reserve(last - start + 1);
  const auto add_byte = [&](uint32_t address, bool noted) {
    lines.push_back({address, 1, noted ? SourceLine::noted_byte : SourceLine::byte});
  };
  uint32_t at = start;
  for (const HeaderItem& item : cartridge_header(image)) {
    if (item.end <= start || item.begin > last) continue;
    if (item.begin < start || item.end - 1 > last) {
      // A field the range cuts: its bytes inside the range one by one.
      for (uint32_t b = std::max(item.begin, start); b < item.end && b <= last; ++b)
        add_byte(b, false);
    } else {
      lines.push_back({item.begin, item.end - item.begin, SourceLine::header, item.kind});
    }
    at = std::max(at, item.end);
  }
  while (at <= last) {
    const Instruction instruction = decode_instruction(image, at);
    const uint32_t length = instruction.length;
    if (length == 0) {
      add_byte(at++, false);
      continue;
    }
    if (!instruction.complete || instruction.refused || at + length - 1 > last) {
      for (uint32_t b = at; b < at + length && b <= last; ++b)
        add_byte(b, b == at && instruction.complete);
      at += length;
      continue;
    }
    lines.push_back({at, length, SourceLine::code});
    at += length;
  }
  return lines;
}

}  // namespace

std::vector<HeaderItem> cartridge_header(std::span<const uint8_t> image) {
  std::vector<HeaderItem> items;
  const std::size_t mark_length = sizeof CARTRIDGE_MARK - 1;
  if (image.size() < mark_length ||
      !std::equal(CARTRIDGE_MARK, CARTRIDGE_MARK + mark_length, image.begin()))
    return items;
  const uint32_t mark = text_length(image, 0);
  if (mark == 0) return items;
  items.push_back({0, mark, HeaderItem::text});
  if (mark + 2 > image.size()) return items;
  items.push_back({mark, mark + 2, HeaderItem::word});
  uint32_t at = mark + 2;
  while (at < image.size()) {
    if (image[at] == 0) {
      items.push_back({at, at + 1, HeaderItem::bytes});
      break;
    }
    if (at + RECORD_PLACEMENT >= image.size()) break;
    const uint32_t title = text_length(image, at + RECORD_PLACEMENT);
    if (title == 0) break;
    items.push_back({at, at + RECORD_PLACEMENT, HeaderItem::bytes});
    items.push_back({at + RECORD_PLACEMENT, at + RECORD_PLACEMENT + title, HeaderItem::text});
    at += RECORD_PLACEMENT + title;
  }
  return items;
}

std::string disassembly_source(std::span<const uint8_t> image, uint32_t start, uint32_t last,
                               Syntax syntax) {
  const std::vector<SourceLine> lines = range_lines(image, start, last);

  // Labels go on the lines that targets inside the range begin.
  std::vector<bool> targets(ADDRESS_SPACE), labels(ADDRESS_SPACE);
  for (const SourceLine& line : lines) {
    uint32_t target = 0;
    if (line.kind == SourceLine::code &&
        jump_target(decode_instruction(image, line.address), target) && target >= start &&
        target <= last)
      targets[target] = true;
  }
  for (const SourceLine& line : lines) labels[line.address] = targets[line.address];

  std::vector<uint32_t> names_used;
  const TextStyle style{syntax, &labels, &names_used};
  const TextStyle plain{syntax, nullptr, nullptr};
  std::string body;
  body.reserve(lines.size() * (COMMENT_COLUMN + 16));
  for (const SourceLine& line : lines) {
    const std::string label = labels[line.address] ? string_printf("L%04X", line.address) : "";
    const std::span<const uint8_t> bytes = image.subspan(line.address, line.length);
    switch (line.kind) {
      case SourceLine::header: {
        const HeaderItem item{line.address, line.address + line.length, line.item};
        const auto [mnemonic, operand] = header_text(image, item, syntax, names_used);
        append_line(body, label, mnemonic, operand, bytes, line.address, "");
        break;
      }
      case SourceLine::code: {
        const Instruction instruction = decode_instruction(image, line.address);
        append_line(body, label, instruction.mnemonic, operand_text(instruction, style), bytes,
                    line.address, "");
        break;
      }
      case SourceLine::byte:
      case SourceLine::noted_byte: {
        std::string operand = "$";
        append_hex(operand, bytes[0], 2);
        const std::string note =
            line.kind == SourceLine::noted_byte
                ? instruction_text(decode_instruction(image, line.address), plain)
                : "";
        append_line(body, label, "fcb", operand, bytes, line.address, note);
        break;
      }
    }
  }

  std::sort(names_used.begin(), names_used.end());
  names_used.erase(std::unique(names_used.begin(), names_used.end()), names_used.end());
  std::string out;
  for (const uint32_t address : names_used) {
    std::string name = name_of_address(address);
    name.append(name.size() < LABEL_COLUMN_WIDTH ? LABEL_COLUMN_WIDTH - name.size() : 1, ' ');
    out += name + string_printf("equ     $%04X\n", address);
  }
  if (syntax == Syntax::as09) out += std::string(LABEL_COLUMN_WIDTH, ' ') + "noopt\n";
  out += std::string(LABEL_COLUMN_WIDTH, ' ') + string_printf("org     $%04X\n", start);
  return out + body;
}
