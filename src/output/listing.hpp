// output/listing.hpp: the listing writer.
// One entry per source line in pass 2: line number, address, bytes, cycles, source text.
#pragma once

#include <cstdint>
#include <cstdio>

#include "output/output_state.hpp"

// Starts a listed line: no address column unless a statement asks for one.
void begin_listing_line(OutputRun& run);
// Lists the line just assembled (pass 2, listing on, not a page line) and forgets its bytes
// and cycles.
void end_listing_line(OutputRun& run);
// Sets the address the line shows and '*' stands for.
void set_line_address(OutputRun& run, int32_t address);
// Shows the address column on this line, or not.
void show_address(OutputRun& run, bool shown);
// Marks this line as a page directive, which is not listed itself.
void mark_page_directive(OutputRun& run);
// Sets the line's cycle count to an instruction's base count, or adds a mode's cycles.
void set_cycles(OutputRun& run, int32_t cycles);
void add_cycles(OutputRun& run, int32_t cycles);
// nolist and list: while more nolist than list lines have been read this pass, no line is
// listed. A list line without a nolist before it changes nothing.
void suppress_listing(OutputRun& run);
void resume_listing(OutputRun& run);
// Lists again from the first line of a pass, which starts without an address column.
void start_listing_pass(OutputRun& run, int pass);
// Lets go of the listing stream, which belongs to its staged file (closed or discarded).
void forget_listing_stream(OutputRun& run);

// Writes a page header naming the file being read: a form feed, the name, "page" and the
// page number, which then advances.
void print_page_header(OutputRun& run);
// What a line produced, as its listing entry shows it.
struct ListedLine {
  int32_t address = 0;             // the line's address
  bool address_shown = false;      // whether the address column shows it
  const int32_t* bytes = nullptr;  // the bytes it stored, as emitted
  int32_t count = 0;               // how many of them are listed, at most LISTED_BYTES_MAX
  int32_t cycles = 0;              // the instruction's cycles; 0 shows none
};
// The record of the line just assembled: the statement's address, the emitter's listed bytes.
ListedLine listed_line(const OutputRun& run);
// Writes the listing entry of the current line with what it produced (nothing while the
// listing is off).
void print_line(OutputRun& run, const ListedLine& line);
// Returns the listing stream, opening the listing file first when the listing was switched on
// in pass 2 after no listing file was opened between the passes.
FILE* listing_stream(OutputRun& run);
// Gives a newly opened listing stream its large buffer (before anything is written to it), so
// that the listing is written in a few large writes.
void buffer_listing(OutputRun& run, FILE* stream);
