// options.hpp: the run's switches, one struct: set from the command line (whose files, -d and -I
// are the run's CommandLine), changed by the opt directive, read by every part through the run.
#pragma once

#include <cstdint>

#include "source_syntax_kind.hpp"

// --disassemble=START[-END]: the part of the image to write as source on standard output.
struct DisassemblyRange {
  bool asked = false;
  uint32_t start = 0;
  uint32_t last = 0;    // included
  bool to_end = false;  // no END: to the image's last byte
};

struct Options {
  bool listing = false;             // -l: write a listing (.lst)
  bool cycles = false;              // -c: cycle counts in the listing
  bool symbols = false;             // -s: write a symbol file (.sym)
  bool xref = false;                // -x: write a cross-reference file (.crf)
  bool raw_bytes = false;           // -b: write the assembled bytes (.bin.tmp)
  bool srecords = false;            // -S: write Motorola S1 records (.s19.tmp)
  bool trailing_text = true;        // -w: warn about text after an operand that is not a comment
  bool quiet = false;               // -q: no progress (info) lines
  bool debug = false;               // -D: trace lines; the work file is kept
  bool strict = false;              // --strict: every warning counts as an error
  bool ips = false;                 // --ips: an IPS patch beside the image
  bool bps = false;                 // --bps: a BPS patch beside the image
  bool change_map = false;          // -m: write a change map (.map)
  Syntax syntax = Syntax::classic;  // --syntax=NAME: the syntax every patch file starts in
  bool macro_expansions = true;     // opt mex / nomex: list the lines of macro expansions
  DisassemblyRange disassemble;     // --disassemble=RANGE
};
