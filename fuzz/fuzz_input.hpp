// fuzz_input.hpp: how one fuzz input becomes one in-process run of the tool, for the fuzz
// targets and for the test that replays saved crash inputs through the very same steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "run_state.hpp"

// Upper bounds on the work one input may ask for; fuzz/README.md says why each is needed.
constexpr std::size_t MAX_PATCH_TEXT = 4096;  // bytes of patch source in a fuzz_run input
constexpr std::size_t MAX_REPEAT_WORDS = 2;   // bsz/zmb/fill occurrences in one patch text
constexpr std::size_t MAX_INCLUDE_WORDS = 1;  // include occurrences, in a text without bsz/zmb/fill
// A text that holds the word macro holds neither include nor bsz/zmb/fill.
constexpr std::size_t MAX_CMDLINE_INPUT = 1024;  // bytes of a fuzz_cmdline input
constexpr std::size_t MAX_ARGUMENTS = 16;        // command-line arguments after the program name

// fuzz_run's header: the bytes in front of the patch text (missing bytes read as 0).
//   byte 0  one bit per option: -l -c -s -x -b -S -w -q (bit 0 to bit 7)
//   byte 1  bit 0 -D; bit 1 split the text at its first NUL into two patch files;
//           bit 2 spoil the cartridge mark of the ROM; bit 3 ROM filled with erased bytes;
//           bit 4 --syntax=as09
//   byte 2  ROM size / 32 (0xFE: 65536 bytes, the most there is; 0xFF: one byte too many)
//   byte 3  ROM size % 32, in the low five bits
constexpr std::size_t RUN_HEADER_SIZE = 4;

// One run: the files to create in the current directory, then the command line.
struct FuzzCase {
  bool rejected = false;                                   // over a bound: not run at all
  std::vector<std::pair<std::string, std::string>> files;  // name (plain), content
  std::vector<std::string> args;                           // program name first
};

// fuzz_run: header, then patch text; ROM "rom.vec", patch files "p1.asm" and "p2.asm".
FuzzCase decode_run_input(const uint8_t* data, std::size_t size);
// fuzz_cmdline: the arguments, separated by NUL or newline bytes; a fixed ROM "rom.vec" and
// patch "patch.asm" are present so that plain names in the input can hit them.
FuzzCase decode_cmdline_input(const uint8_t* data, std::size_t size);

// The arguments with every file argument (the ROM and the patch files) made a plain name by
// confined_path(); the options in front of them stay as they are. Needs the run's confine_paths on.
std::vector<std::string> confine_arguments(const RunState& run,
                                           const std::vector<std::string>& args);

// Runs the case in the current directory as main() would, in a new run with paths confined,
// which closes and removes its work file as it ends. Returns the exit status; a rejected case
// is not run and gives -1. The messages go to sink when one is given, else to standard error.
// What a run that ended with status 0 leaves for the disassembly round trip (fuzz_round_trip).
struct RunImage {
  std::string image;         // the image as written
  uint32_t first_store = 0;  // the first address pass 2 stored; image.size() when none
  Syntax syntax = Syntax::classic;
};
int run_case(const FuzzCase& fuzz_case, const MessageSink* sink = nullptr,
             RunImage* kept = nullptr);

// Removes every file the last run left in the current directory, so that names chosen by
// inputs do not pile up. The directory must be the fuzz scratch directory.
void empty_current_directory();
