// scanning.cpp: skip_white, shared by the field splitter and the operand scanners.
// Source text is bytes; only these four count as blanks.
#include "scanning.hpp"

char* skip_white(char* p) {
  while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') ++p;
  return p;
}
