// fuzz_input.cpp: decoding of fuzz inputs into files and arguments, and one confined run.
// Everything an input names ends up as a plain name in the current (scratch) directory.
#include "fuzz_input.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "confined_path.hpp"
#include "driver/run.hpp"
#include "driver/run_object.hpp"
#include "run_state.hpp"
#include "symbols/forward_refs.hpp"

namespace {

constexpr const char* PROGRAM = "cartpatch";
constexpr const char* ROM_NAME = "rom.vec";
constexpr uint8_t ROM_SIZE_FULL = 0xFE;      // byte 2: the whole address space
constexpr uint8_t ROM_SIZE_TOO_LONG = 0xFF;  // byte 2: one byte more than it
constexpr std::size_t ROM_SIZE_UNIT = 32;
constexpr std::size_t FULL_ROM = 0x10000;

// Option letters of header byte 0, bit 0 first.
constexpr const char* OPTION_BITS[] = {"-l", "-c", "-s", "-x", "-b", "-S", "-w", "-q"};

constexpr uint8_t FLAG_DEBUG = 0x01;
constexpr uint8_t FLAG_TWO_FILES = 0x02;
constexpr uint8_t FLAG_NO_MARK = 0x04;
constexpr uint8_t FLAG_ERASED_ROM = 0x08;
constexpr uint8_t FLAG_AS09 = 0x10;

// The patch present for fuzz_cmdline: a forward reference, every output naming directive
// and a few data directives, so that each output file has something to say.
constexpr const char* CMDLINE_PATCH =
    " name \"fuzz\"\n"
    " patch \"fix\"\n"
    " length 16\n"
    " org $20\n"
    "start lda #later\n"
    " jsr start\n"
    " fcb 1,2,3\n"
    "later equ $12\n"
    " fcc /OK/\n"
    " end\n";
constexpr std::size_t CMDLINE_ROM_SIZE = 256;

// A cartridge image: the "g GCE" mark, then each byte its own offset (or all erased).
std::string make_rom(std::size_t size, bool mark, bool erased) {
  static const char MARK[] = "g GCE";
  std::string rom(size, '\xFF');
  for (std::size_t i = 0; i < size; ++i) {
    if (i < sizeof MARK - 1 && mark)
      rom[i] = MARK[i];
    else if (!erased)
      rom[i] = static_cast<char>(i & 0xFF);
  }
  return rom;
}

std::size_t rom_size(uint8_t units, uint8_t rest) {
  if (units == ROM_SIZE_FULL) return FULL_ROM;
  if (units == ROM_SIZE_TOO_LONG) return FULL_ROM + 1;
  return units * ROM_SIZE_UNIT + (rest & (ROM_SIZE_UNIT - 1));
}

// Counts the occurrences of the words in text, in any case.
std::size_t count_words(const std::string& text, std::initializer_list<const char*> words) {
  std::string lower(text.size(), '\0');
  std::transform(text.begin(), text.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t count = 0;
  for (const char* word : words)
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
      ++count;
  return count;
}

// The directives that emit one byte per count may emit 64 KB per pass each; an include may
// read the text again and again, each time with those directives in it; a macro may repeat
// either of them tens of thousands of times. In the as09 syntax nop and rmb take a count too.
bool too_much_work(const std::string& text, bool as09) {
  const std::size_t includes = count_words(text, {"include"});
  const std::size_t repeats =
      count_words(text, {"bsz", "zmb", "fill"}) + (as09 ? count_words(text, {"nop", "rmb"}) : 0);
  const std::size_t macros = count_words(text, {"macro"});
  return includes > MAX_INCLUDE_WORDS || repeats > MAX_REPEAT_WORDS ||
         (includes > 0 && repeats > 0) || (macros > 0 && includes + repeats > 0);
}

bool write_file(const std::string& name, const std::string& content) {
  FILE* out = std::fopen(name.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

FuzzCase decode_run_input(const uint8_t* data, std::size_t size) {
  uint8_t header[RUN_HEADER_SIZE] = {};
  const std::size_t header_bytes = std::min(size, RUN_HEADER_SIZE);
  std::copy(data, data + header_bytes, header);
  const std::string text(reinterpret_cast<const char*>(data) + header_bytes, size - header_bytes);

  FuzzCase fuzz_case;
  const bool as09 = (header[1] & FLAG_AS09) != 0;
  if (text.size() > MAX_PATCH_TEXT || too_much_work(text, as09)) {
    fuzz_case.rejected = true;
    return fuzz_case;
  }
  fuzz_case.args.push_back(PROGRAM);
  for (std::size_t bit = 0; bit < std::size(OPTION_BITS); ++bit)
    if (header[0] & (1u << bit)) fuzz_case.args.push_back(OPTION_BITS[bit]);
  if (header[1] & FLAG_DEBUG) fuzz_case.args.push_back("-D");
  if (as09) fuzz_case.args.push_back("--syntax=as09");

  const bool mark = (header[1] & FLAG_NO_MARK) == 0;
  const bool erased = (header[1] & FLAG_ERASED_ROM) != 0;
  fuzz_case.files.emplace_back(ROM_NAME, make_rom(rom_size(header[2], header[3]), mark, erased));
  fuzz_case.args.push_back(ROM_NAME);

  const std::size_t nul = text.find('\0');
  if ((header[1] & FLAG_TWO_FILES) && nul != std::string::npos) {
    fuzz_case.files.emplace_back("p1.asm", text.substr(0, nul));
    fuzz_case.files.emplace_back("p2.asm", text.substr(nul + 1));
    fuzz_case.args.push_back("p1.asm");
    fuzz_case.args.push_back("p2.asm");
  } else {
    fuzz_case.files.emplace_back("p1.asm", text);
    fuzz_case.args.push_back("p1.asm");
  }
  return fuzz_case;
}

FuzzCase decode_cmdline_input(const uint8_t* data, std::size_t size) {
  FuzzCase fuzz_case;
  if (size > MAX_CMDLINE_INPUT) {
    fuzz_case.rejected = true;
    return fuzz_case;
  }
  fuzz_case.files.emplace_back(ROM_NAME, make_rom(CMDLINE_ROM_SIZE, true, false));
  fuzz_case.files.emplace_back("patch.asm", CMDLINE_PATCH);
  fuzz_case.args.push_back(PROGRAM);
  // A final separator ends the last argument; it does not start an empty one.
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c != '\0' && c != '\n') {
      arg += c;
      continue;
    }
    fuzz_case.args.push_back(arg);
    arg.clear();
  }
  if (!arg.empty()) fuzz_case.args.push_back(arg);
  if (fuzz_case.args.size() > MAX_ARGUMENTS + 1) fuzz_case.rejected = true;
  return fuzz_case;
}

std::vector<std::string> confine_arguments(const RunState& run,
                                           const std::vector<std::string>& args) {
  std::vector<std::string> confined = args;
  // Options run up to the first argument that is empty or does not begin with '-'.
  std::size_t next = 1;
  while (next < confined.size() && !confined[next].empty() && confined[next][0] == '-') ++next;
  for (; next < confined.size(); ++next) confined[next] = confined_path(run, confined[next]);
  return confined;
}

int run_case(const FuzzCase& fuzz_case, const MessageSink* sink, RunImage* kept) {
  if (fuzz_case.rejected) return -1;
  const auto run = std::make_unique<Run>();
  run->confine_paths = true;
  if (sink != nullptr) {
    run->diagnostics.sink = *sink;
    run->diagnostics.has_sink = true;
  }
  for (const auto& [name, content] : fuzz_case.files)
    if (!write_file(name, content)) return -1;
  // The run ends as the process would: its work file closed and (outside debug mode) removed.
  const int status = run_guarded(*run, confine_arguments(*run, fuzz_case.args));
  if (kept != nullptr && status == 0) {
    const auto length = static_cast<uint32_t>(std::max(run->image.length, 0));
    kept->image.assign(run->image.bytes, run->image.bytes + length);
    const std::vector<AddressStores>& stores = run->store_log.by_address;
    kept->first_store = 0;
    while (kept->first_store < length &&
           (kept->first_store >= stores.size() || stores[kept->first_store].last == 0))
      ++kept->first_store;
    kept->syntax = run->options.syntax;
  }
  return status;
}

void empty_current_directory() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) ::unlink(name.c_str());
}
