// escapes.hpp: the backslash escapes of quoted text in the as09 syntax, shared by the
// character constants of expressions and the strings of the data directives.
#pragma once

#include <string>

// What reading one character of quoted text gives.
struct QuotedChar {
  int byte = 0;       // the byte it stands for
  bool valid = true;  // false for an unknown escape (its byte is then the letter itself)
};

// Reads one character of quoted text at p, a backslash escape taken whole, and steps over it:
// \n \r \t \\ \' \" \0 \a \b \e \f \v and \xHH (one or two hex digits). p must not stand at
// the NUL.
QuotedChar read_quoted_char(const char*& p);

// Reads the quoted text at p (at its opening quote, ' or ") up to the same quote, escapes decoded,
// into text, and steps over it. Reports an unknown escape, and a missing closing quote, which
// leaves p at the NUL and returns false.
bool read_quoted_text(const char*& p, std::string& text);
