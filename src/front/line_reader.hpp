// front/line_reader.hpp: reads one patch source for one pass and splits lines into fields.
// Lines longer than 254 characters arrive in pieces; each piece is a line of its own.
#pragma once

#include <cstddef>
#include <string_view>

#include "front/front_state.hpp"
#include "run_state.hpp"
#include "scanning.hpp"

class SourceReader;

// Puts the reading state back for a new pass: before the first file (file number 0), outside
// every if and include, with includes numbered again from patch_file_count + 1.
void start_reading(FrontRun& run, int pass);
// Reads every patch file once for the current pass, in command-line order; a file that
// cannot be opened is reported and counted as an error.
void read_patch_files(FrontRun& run);
// Reads source to its end: numbers, parses, processes and lists each line; flushes the
// pending object record at the end.
void read_source(FrontRun& run, SourceReader& source);
// The line loop of read_source without the final flush. An if or a macro definition left open
// at the end is an error.
void read_lines(FrontRun& run, SourceReader& source);
// Lists and assembles the line being read, whose text is text_length characters long (or takes it
// into the macro being defined), then reads the file it included or expands the macro it
// called.
void assemble_line(FrontRun& run, std::size_t text_length);
// Splits the line into the label, op and operand fields: 1 for a statement, 0 for a comment or
// blank line. The label views the line; the op views op_text, the op lower-cased.
int parse_line(FrontRun& run);
// Makes the run's statement the one of the fields just split, at the location counter, and
// returns it.
Statement& take_statement(FrontRun& run);
// Returns 1 for NUL, space, ':', ';', tab and LF: the characters that end a field.
int delim(int c);
