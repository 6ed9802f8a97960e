// output/listing.hpp: the listing writer.
// One entry per source line in pass 2: line number, address, bytes, cycles, source text.
#pragma once

#include <cstdio>

// Writes a page header naming the file being read: a form feed, the name, "page" and the
// page number, which then advances.
void print_page_header();
// Writes the listing entry of the current line (nothing when g_options.listing is 0).
void print_line();
// Returns the listing stream, opening Lst_name first when the listing was switched on
// in pass 2 after no listing file was opened between the passes.
FILE* listing_stream();
// Gives a newly opened listing stream its large buffer (before anything is written to it), so
// that the listing is written in a few large writes.
void buffer_listing(FILE* stream);
