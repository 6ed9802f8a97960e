// directives/rom_directives.hpp: the directives that guard a patch and name its output.
// crc checks the ROM as loaded, length the image as patched so far; the others name the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "directives/directives_state.hpp"

// Longest text a directive accepts between its double quotes.
constexpr std::size_t QUOTED_TEXT_MAX = 254;

// The image's suffix when no patch directive gave one.
constexpr char DEFAULT_IMAGE_SUFFIX[] = "-patched";

// The image was opened at path, named from the naming base and suffix: the suffix becomes
// DEFAULT_IMAGE_SUFFIX if no patch directive gave one, and the base the path.
void image_path_chosen(DirectivesRun& run, const std::string& path);

// Reads the double-quoted text that field begins with into text; a text longer than
// QUOTED_TEXT_MAX ends the run through fatal() with the message too_long. Returns the position
// just past the closing quote; nullptr when field is empty or after an error (text unchanged).
const char* read_quoted(DirectivesRun& run, const char* field, std::string& text,
                        const char* too_long);
// read_quoted into the naming directives' quoted text.
const char* read_quoted_text(DirectivesRun& run, const char* field);
// crc, crc32: compares the expression at at with the ROM's CRC-32.
void do_crc(DirectivesRun& run, const char*& at);
// name, basename: sets the naming base from the quoted text at at.
void do_name(DirectivesRun& run, const char*& at);
// patch, pch: in pass 1, appends '-' and the quoted text at at to the naming suffix.
void do_patch(DirectivesRun& run, const char*& at);
// length, len: ends the run when the image is shorter than the expression at at.
void do_length(DirectivesRun& run, const char*& at);
