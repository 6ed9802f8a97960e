// escapes.hpp: the backslash escapes of quoted text in the as09 syntax, shared by the
// character constants of expressions and the strings of the data directives.
#pragma once

// What reading one character of quoted text gives.
struct QuotedChar {
  int byte = 0;       // the byte it stands for
  bool valid = true;  // false for an unknown escape (its byte is then the letter itself)
};

// Reads one character of quoted text at p, a backslash escape taken whole, and steps over it:
// \n \r \t \\ \' \" \0 \a \b \e \f \v and \xHH (one or two hex digits). p must not stand at
// the NUL.
QuotedChar read_quoted_char(const char*& p);
