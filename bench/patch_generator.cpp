// bench/patch_generator.cpp: builds large, error-free patch sources from a fixed seed.
// Lines come in blocks of BLOCK_LINES, each starting with an org, so stores never run past $F000.
#include "bench/patch_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

constexpr int BLOCK_LINES = 512;  // each block begins with an org and holds < 8 KB
// one_line and generate_macro_patch both compute the org as 1 + 2 * (block % 7) thousands, so
// block 9 gives 9 % 7 = 2 and an org at $5000, and block 7 wraps back to $1000.
constexpr int BLOCK_SLOTS = 7;    // blocks cycle over $1000, $3000, ... $D000
// near_label looks at most this many lines before and after the current one.
constexpr int SHORT_REACH = 5;    // lines a short branch may reach a label over
// Applies only to normal, all_forward and long_labels; shuffled_labels and distinct_labels label
// every non-org line.
constexpr int LABEL_PERCENT = 8;  // labelled lines in the normal mix

// splitmix64: a small, fully specified generator, the same on every platform.
class Random {
 public:
  // The whole sequence depends on this seed alone, which is what makes the output repeatable.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Takes next() modulo n, giving 0 to n-1; n must be positive.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  // below(100) is 0 to 99, so percent(0) is never true and percent(100) always is.
  bool percent(int p) { return below(100) < p; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

const char* const GENERAL8[] = {"lda",  "ldb",  "adda", "addb", "suba", "subb", "anda",
                                "andb", "ora",  "orb",  "eora", "eorb", "cmpa", "cmpb",
                                "bita", "bitb", "adca", "adcb", "sbca", "sbcb"};
const char* const GENERAL16[] = {"ldx",  "ldd",  "ldu",  "ldy",  "lds",  "cmpx", "cmpy",
                                 "cmpd", "cmpu", "cmps", "addd", "subd", "cpx"};
const char* const STORES[] = {"sta", "stb", "std", "stx", "sty", "stu", "sts", "jsr"};
const char* const MEMORY[] = {"neg", "com", "lsr", "ror", "asr", "asl", "rol",
                              "dec", "inc", "tst", "clr", "lsl", "jmp"};
const char* const INHERENT[] = {"nop", "clra", "clrb", "inca", "decb", "mul",  "abx",  "sex",
                                "daa", "rts",  "swi2", "swi3", "asla", "rorb", "tsta", "coma"};
const char* const IMMEDIATE8[] = {"andcc #$AF", "orcc #$50", "cwai #$EF", "sys $12"};
const char* const PAIRS[] = {"a,b", "x,y", "d,u", "s,u", "a,dp", "cc,a", "b,a", "y,x"};
const char* const LISTS[] = {"pshs a,b,x", "puls a,b,x", "pshs d,cc,dp",         "puls pc",
                             "pshu y,x",   "pulu a,s",   "pshs u,y,x,dp,b,a,cc", "puls cc"};
const char* const LEAS[] = {"leax", "leay", "leas", "leau"};
const char* const SHORT[] = {"bra", "bne", "beq", "bcc", "bcs", "bpl", "bmi", "bvc", "bhi",
                             "bls", "bge", "blt", "bgt", "ble", "bsr", "brn", "bhs", "blo"};
const char* const LONG[] = {"lbra", "lbsr", "lbne", "lbeq", "lbcc", "lbcs", "lbpl", "lbmi",
                            "lbhi", "lbls", "lbge", "lblt", "lbgt", "lble", "lbrn"};
// front_bench's as09_source rewrites "#'A", the ",'z," of data() and the "/slash/" of STRINGS into
// as09 quoting, so changing these forms also means changing its table.
const char* const IMM8[] = {"#$12", "#18", "#%1010", "#@17", "#'A", "#-1", "#$7F&$3C"};
const char* const DIRECT[] = {"<$20", "$30", "<$C0", "$FF"};
const char* const EXTENDED[] = {"$C123", ">$20", "$1234+$10", "$FFF0"};
// clang-format off
const char* const INDEXED[] = {",x",    "5,y",      "-3,u",   "100,s",  "$1234,x", "a,x",
                               "b,y",   "d,u",      ",x+",    ",y++",   ",-u",     ",--s",
                               "[,x]",  "[5,y]",    "[$1234,u]", "[d,x]", "[,x++]", "0,x",
                               "-16,y", "15,u",     "-128,s", "127,x",  "<12,x",  ">3,y",
                               "[,--s]", "b,s",     "$10,pc", "[0,u]"};
// clang-format on
const char* const EXT_INDIRECT[] = {"[$C000]", "[$1234]"};
const char* const COMMENTS[] = {"* generated patch",     "; check the counters", "*", ";",
                                "* -- block of code --", "*\tTabbed comment"};
const char* const TRAILERS[] = {"; load it", ";x", "\t; tabbed", "   ;  spaced out"};
const char* const STRINGS[] = {"\"HELLO\"", "/slash/", "'quote'", "\"A B C\"", "\"\""};

// run() plans every label before writing any line, because forward() and near_label() name labels
// on lines not yet written; after that, line_ is the one cursor the other helpers read.
class Generator {
 public:
  // The stream is derived from shape.seed only, so the same shape always gives the same text.
  Generator(const PatchShape& shape) : shape_(shape), rng_(shape.seed * 0x100000001B3ull + 7) {}

  std::string run() {
    plan_labels();
    // 24 bytes a line is only a capacity guess; the string still grows if lines run longer.
    out_.reserve(static_cast<std::size_t>(shape_.lines) * 24);
    for (line_ = 0; line_ < shape_.lines; ++line_) one_line();
    return out_;
  }

 private:
  bool every_line_labelled() const {
    return shape_.kind == PatchKind::shuffled_labels || shape_.kind == PatchKind::distinct_labels;
  }
  static bool org_line(int line) { return line % BLOCK_LINES == 0; }

  // Decides which lines carry a label; label ids follow line order, names may not.
  void plan_labels() {
    label_of_.assign(static_cast<std::size_t>(shape_.lines), -1);
    for (int i = 0; i < shape_.lines; ++i) {
      // An org line holds nothing but the org (one_line returns right after writing it), so it can
      // never carry a label.
      if (org_line(i)) continue;
      // A last line that is not an org line is labelled in every kind, which gives forward
      // references a target near the end.
      if (every_line_labelled() || rng_.percent(LABEL_PERCENT) || i == shape_.lines - 1) {
        // Ids are handed out in line order, so label_lines_ stays ascending, which the lower_bound
        // in next_label_id needs.
        label_of_[static_cast<std::size_t>(i)] = static_cast<int>(label_lines_.size());
        label_lines_.push_back(i);
      }
    }
    names_.resize(label_lines_.size());
    std::vector<int> numbers(label_lines_.size());
    std::iota(numbers.begin(), numbers.end(), 0);
    // Fisher-Yates shuffle of the printed numbers only: ids still follow the lines, so with three
    // labels the numbers might become 2, 0, 1 and the lines read S000002, S000000, S000001.
    if (shape_.kind == PatchKind::shuffled_labels)
      for (std::size_t i = numbers.size(); i > 1; --i)
        std::swap(numbers[i - 1],
                  numbers[static_cast<std::size_t>(rng_.below(static_cast<int>(i)))]);
    // The long form is 60 characters of prefix plus six digits, 66 in all, which fits with room to
    // spare.
    char text[96];
    for (std::size_t id = 0; id < names_.size(); ++id) {
      const int n = numbers[id];
      switch (shape_.kind) {
        case PatchKind::long_labels:
          std::snprintf(text, sizeof text,
                        "a_rather_long_label_that_a_patch_writer_might_use_for_entry_%06d", n);
          break;
        case PatchKind::shuffled_labels: std::snprintf(text, sizeof text, "S%06d", n); break;
        case PatchKind::distinct_labels: std::snprintf(text, sizeof text, "D%06d", n); break;
        default: std::snprintf(text, sizeof text, "L%06d", n); break;
      }
      names_[id] = text;
    }
  }

  // A label defined on an earlier line, or a plain address when there is none yet.
  std::string backward() {
    const int defined = next_label_id();
    if (defined == 0) return "$C000";
    return names_[static_cast<std::size_t>(rng_.below(defined))];
  }
  // A label defined on a later line (the last line always carries one).
  std::string forward() {
    const int first = next_label_id() + (label_of_[static_cast<std::size_t>(line_)] >= 0 ? 1 : 0);
    const int count = static_cast<int>(names_.size()) - first;
    // With no later label, the last label is returned instead.
    if (count <= 0) return names_.back();
    // The choice is limited to the next 40 labels, which keeps forward references close.
    return names_[static_cast<std::size_t>(first + rng_.below(std::min(count, 40)))];
  }
  std::string reference() {
    if (shape_.kind == PatchKind::all_forward) return forward();
    // Outside all_forward, one reference in five points forward and the rest point back.
    return rng_.percent(20) ? forward() : backward();
  }
  // Id of the first label at or after the current line.
  int next_label_id() const {
    return static_cast<int>(std::lower_bound(label_lines_.begin(), label_lines_.end(), line_) -
                            label_lines_.begin());
  }
  // A label within reach of a short branch, in the same block, or "" when none is.
  std::string near_label() {
    // Stays inside the current block, because the next block starts at a different org and a label
    // there may lie far away in the image.
    const int block = line_ / BLOCK_LINES;
    // The search starts at distance 0, so a labelled current line can branch to itself; at equal
    // distance the later line is tried first.
    for (int d = 0; d <= SHORT_REACH; ++d) {
      for (int sign : {1, -1}) {
        const int at = line_ + sign * d;
        if (at < 0 || at >= shape_.lines || at / BLOCK_LINES != block) continue;
        const int id = label_of_[static_cast<std::size_t>(at)];
        // In all_forward only labels on later lines qualify.
        if (id >= 0 && (shape_.kind != PatchKind::all_forward || at > line_))
          return names_[static_cast<std::size_t>(id)];
      }
    }
    return "";
  }

  // 10% of the time the whole text is uppercased, operands included (as for IMMEDIATE8 entries),
  // 10% only its first letter, and otherwise it is left as written.
  std::string op_case(const char* op) {
    std::string text = op;
    const int style = rng_.below(10);
    if (style == 0)
      for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    else if (style == 1 && text[0] >= 'a' && text[0] <= 'z')
      text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
  }

  // An operand for the general addressing modes; immediate only when allowed.
  std::string general_operand(bool immediate, bool wide) {
    if (shape_.kind == PatchKind::all_forward) {
      switch (rng_.below(4)) {
        // A label is an address, so it is used as an immediate only for 16-bit operations.
        case 0: return (immediate && wide) ? "#" + forward() : forward();
        case 1: return "[" + forward() + "]";
        case 2: return forward() + ",pcr";
        default: return forward() + "+2";
      }
    }
    // Modes 8 and 9 are reachable only when immediate is allowed; indexed gets two slots (4 and
    // 7), and so does direct.
    const int mode = rng_.below(immediate ? 10 : 8);
    switch (mode) {
      case 0:
      case 1: return rng_.pick(DIRECT);
      case 2: return rng_.pick(EXTENDED);
      case 3: return reference();
      case 4: return rng_.pick(INDEXED);
      case 5: return rng_.percent(50) ? rng_.pick(EXT_INDIRECT) : "[" + reference() + "]";
      case 6: return rng_.percent(50) ? reference() + ",pcr" : "[" + reference() + ",pcr]";
      case 7: return rng_.pick(INDEXED);
      // A wide immediate is half a fixed constant and half a label reference; a narrow one comes
      // from IMM8.
      default: return wide ? (rng_.percent(50) ? "#$1234" : "#" + reference()) : rng_.pick(IMM8);
    }
  }

  std::string instruction() {
    if (shape_.kind == PatchKind::all_forward) {
      switch (rng_.below(6)) {
        case 0: return op_case(rng_.pick(GENERAL16)) + " " + general_operand(true, true);
        case 1: return op_case(rng_.pick(STORES)) + " " + general_operand(false, false);
        case 2: return op_case(rng_.pick(LONG)) + " " + forward();
        case 3: return "fdb " + forward();
        case 4: return op_case(rng_.pick(LEAS)) + " " + forward() + ",pcr";
        default: {
          const std::string near = near_label();
          if (!near.empty()) return op_case(rng_.pick(SHORT)) + " " + near;
          return op_case(rng_.pick(MEMORY)) + " " + forward();
        }
      }
    }
    // Shares out of 100: 22 8-bit, 14 16-bit, 10 stores, 8 memory, 10 inherent, 3 immediate-only,
    // 4 tfr/exg, 4 register lists, 5 lea, 12 short branches and 8 long ones.
    const int kind = rng_.below(100);
    if (kind < 22) return op_case(rng_.pick(GENERAL8)) + " " + general_operand(true, false);
    if (kind < 36) return op_case(rng_.pick(GENERAL16)) + " " + general_operand(true, true);
    if (kind < 46) return op_case(rng_.pick(STORES)) + " " + general_operand(false, false);
    if (kind < 54) return op_case(rng_.pick(MEMORY)) + " " + general_operand(false, false);
    if (kind < 64) return op_case(rng_.pick(INHERENT));
    if (kind < 67) return op_case(rng_.pick(IMMEDIATE8));
    if (kind < 71) return op_case(rng_.percent(50) ? "tfr" : "exg") + " " + rng_.pick(PAIRS);
    // Register lists skip op_case, so they stay in lowercase.
    if (kind < 75) return rng_.pick(LISTS);
    if (kind < 80) {
      const std::string operand = rng_.percent(60) ? rng_.pick(INDEXED) : reference() + ",pcr";
      return op_case(rng_.pick(LEAS)) + " " + operand;
    }
    if (kind < 92) {
      const std::string near = near_label();
      if (!near.empty()) return op_case(rng_.pick(SHORT)) + " " + near;
      // With no label in reach, the branch targets its own address, or that address plus two.
      return op_case(rng_.pick(SHORT)) + (rng_.percent(50) ? " *+2" : " *");
    }
    return op_case(rng_.pick(LONG)) + " " + reference();
  }

  std::string data() {
    switch (rng_.below(7)) {
      case 0: return "fcb 1,2,$FF,'z," + std::to_string(rng_.below(256));
      case 1: return "fdb " + reference() + ",$1234";
      case 2: return "fcc " + std::string(rng_.pick(STRINGS));
      case 3: return "rmb " + std::to_string(rng_.below(8));
      case 4: return "zmb 3";
      case 5: return "fill $55," + std::to_string(rng_.below(8));
      default: return "fcb <" + std::to_string(rng_.below(300));
    }
  }

  // About 3% of lines end in CR LF.
  void end_line() { out_ += rng_.percent(3) ? "\r\n" : "\n"; }

  void one_line() {
    if (org_line(line_)) {
      char text[32];
      std::snprintf(text, sizeof text, "\torg\t$%X000\n",
                    1 + 2 * ((line_ / BLOCK_LINES) % BLOCK_SLOTS));
      out_ += text;
      return;
    }
    const int label = label_of_[static_cast<std::size_t>(line_)];
    const bool plain_mix = shape_.kind != PatchKind::all_forward;
    if (label < 0 && plain_mix) {
      // Unlabelled lines out of 1000: 60 are comments, 20 empty, 5 whitespace only, 15 indented
      // comments, 2 ttl and 1 long comment; the rest get a statement.
      const int kind = rng_.below(1000);
      if (kind < 60) {
        out_ += rng_.pick(COMMENTS);
        end_line();
        return;
      }
      if (kind < 85) {
        out_ += kind < 80 ? "" : " \t ";
        end_line();
        return;
      }
      if (kind < 100) {
        out_ += "   ; indented comment";
        end_line();
        return;
      }
      if (kind < 102) {
        // ttl and long comment lines always end in a bare LF.
        out_ += "\tttl\tGenerated patch\n";
        return;
      }  // trailing-text warning
      if (kind < 103) {
        // A long comment: the reader splits it, and the second piece starts a comment too.
        out_ += "* " + std::string(253, '-') + "; rest of a long comment line\n";
        return;
      }
    }
    if (label >= 0) {
      const std::string& name = names_[static_cast<std::size_t>(label)];
      // In the plain mix 15% of labelled lines hold the label alone; all_forward always adds a
      // statement.
      if (plain_mix && rng_.percent(15)) {
        out_ += name + (rng_.percent(50) ? ":" : "");
        end_line();
        return;
      }
      out_ += name;
      out_ += rng_.percent(50) ? ":" : "";
    }
    out_ += rng_.percent(30) ? "\t" : " ";
    // all_forward writes only instructions, never data.
    const bool is_data = plain_mix && rng_.percent(12);
    std::string statement = is_data ? data() : instruction();
    // Swaps the first space, the one between operation and operand, for a tab; statements without
    // a space stay unchanged.
    if (rng_.percent(40)) {
      const std::size_t blank = statement.find(' ');
      if (blank != std::string::npos) statement[blank] = '\t';
    }
    out_ += statement;
    if (rng_.percent(30)) out_ += std::string(" ") + rng_.pick(TRAILERS);
    end_line();
  }

  PatchShape shape_;
  Random rng_;
  // The index of the line being written, set by run's loop and read by backward, forward and
  // near_label.
  int line_ = 0;
  std::vector<int> label_of_;       // per line: label id or -1
  std::vector<int> label_lines_;    // per label id: its line
  std::vector<std::string> names_;  // per label id: its name
  std::string out_;
};

}  // namespace

// A fresh Generator for each call, so no state carries over between patches.
std::string generate_patch(const PatchShape& shape) { return Generator(shape).run(); }

std::string generate_macro_patch(int calls) {
  // Eight expanded lines a call: the nested STORE's two, STEP's own five and the local's line.
  std::string out =
      "STORE macro reg,value\n"
      " ld\\1 #value\n"
      " st\\1 <$80\n"
      " endm\n"
      "STEP macro count,where\n"
      " local again\n"
      " STORE a,count\n"
      "again: dec <$80\n"
      " bne again\n"
      " ldx #where\n"
      " leax \\0,x\n"
      " endm\n";
  // A fixed seed, so the text depends only on calls.
  Random rng(1);
  for (int call = 0; call < calls; ++call) {
    // The org uses the same address cycle as patches, but every 512 calls; each call writes two
    // lines.
    if (call % BLOCK_LINES == 0) {
      char text[32];
      std::snprintf(text, sizeof text, "\torg\t$%X000\n",
                    1 + 2 * ((call / BLOCK_LINES) % BLOCK_SLOTS));
      out += text;
    }
    // where names the label written on the very next line, so each call refers forward to a label
    // defined just after it.
    out += " STEP " + std::to_string(rng.below(256)) + ",next" + std::to_string(call) + "\n";
    out += "next" + std::to_string(call) + "\n";
  }
  return out;
}

std::string generate_rom(std::size_t size) {
  std::string rom(size, '\0');
  const char mark[] = "g GCE";
  for (std::size_t i = 0; i < size; ++i)
    rom[i] = i < 5 ? mark[i] : static_cast<char>((i * 7 + (i >> 8)) & 0xFF);
  return rom;
}

// The accepted names differ from the enum names ("forward" gives all_forward); on no match kind is
// left as it was and false is returned.
bool parse_patch_kind(const std::string& text, PatchKind& kind) {
  struct Name {
    const char* text;
    PatchKind kind;
  };
  static const Name names[] = {
      {"normal", PatchKind::normal},
      {"forward", PatchKind::all_forward},
      {"shuffled", PatchKind::shuffled_labels},
      {"distinct", PatchKind::distinct_labels},
      {"long", PatchKind::long_labels},
  };
  for (const Name& n : names)
    if (text == n.text) {
      kind = n.kind;
      return true;
    }
  return false;
}
