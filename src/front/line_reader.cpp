// front/line_reader.cpp: one pass over one patch file, line by line.
// A line's text always ends in exactly one LF (then two NULs); readers of Line rely on it.
#include "front/line_reader.hpp"

#include <cstdio>
#include <cstring>

#include "driver/diagnostics.hpp"
#include "front/dispatcher.hpp"
#include "output/emitter.hpp"
#include "output/listing.hpp"
#include "state.hpp"

namespace {

// Reads the next piece of at most LINE_TEXT_MAX characters into Line and normalises its
// end: CR LF becomes LF, the final LF goes, then LF NUL NUL is stored. Returns false at
// end of file or on a read failure.
bool read_line() {
  if (std::fgets(Line, LINE_TEXT_MAX + 1, Fd) == nullptr) return false;
  std::size_t len = std::strlen(Line);  // a NUL byte in the source ends the text there
  if (len >= 2 && Line[len - 2] == '\r' && Line[len - 1] == '\n') {
    Line[len - 2] = '\n';
    --len;
  }
  if (len >= 1 && Line[len - 1] == '\n') --len;
  Line[len] = '\n';
  Line[len + 1] = '\0';
  Line[len + 2] = '\0';
  ++Line_num;
  trace("Line %d: \"%s\" (len %d)\n", Line_num, Line, static_cast<int>(len));
  return true;
}

// Copies from p up to the first field delimiter into field; returns the delimiter's position.
const char* copy_field(const char* p, std::string& field, bool lower) {
  field.clear();
  for (; !delim(static_cast<unsigned char>(*p)); ++p)
    field += (lower && *p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  return p;
}

}  // namespace

int delim(int c) {
  return c == '\0' || c == ' ' || c == ':' || c == ';' || c == '\t' || c == '\n';
}

char* skip_white(char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
}

int parse_line() {
  if (Line[0] == '\n' || Line[0] == '*' || Line[0] == ';') return 0;
  const char* p = copy_field(Line, Label, false);
  if (*p == ':') ++p;
  p = skip_white(const_cast<char*>(p));
  p = skip_white(const_cast<char*>(copy_field(p, Op, true)));
  std::size_t n = 0;
  for (; p[n] != '\n' && p[n] != '\0' && n < OPERAND_SIZE - 1; ++n) Operand[n] = p[n];
  Operand[n] = '\0';
  trace("Label-%s-\n", Label.c_str());
  trace("Op----%s-\n", Op.c_str());
  trace("Operand-%s-\n", Operand);
  return 1;
}

void make_pass() {
  trace("Pass %d\n", Pass);
  while (read_line()) {
    P_force = 0;
    N_page = 0;
    if (parse_line()) process();
    if (Pass == 2 && Lflag && N_page == 0) print_line();
    P_total = 0;
    Cycles = 0;
  }
  f_record();
}
