// bench/patch_generator.hpp: deterministic generator of large 6809 patch sources and ROMs.
// The same shape and seed always give the same bytes, so outputs can be compared across builds.
#pragma once

#include <cstdint>
#include <string>

enum class PatchKind {
  normal,           // mixed instructions in every mode, 8% labels, data, comments
  all_forward,      // every statement names a label defined further down
  shuffled_labels,  // every line labelled, the names in shuffled order
  distinct_labels,  // every line labelled, the names in ascending order
  long_labels,      // the normal mix with labels of about seventy characters
};

struct PatchShape {
  PatchKind kind = PatchKind::normal;
  int lines = 1000;  // exact number of source lines
  uint32_t seed = 1;
};

// Returns the patch source of that shape. Every store stays below $F000, so no run of any
// size stores above the 64 KB image; short branches only reach labels a few lines away.
std::string generate_patch(const PatchShape& shape);
// Returns a patch of calls macro calls, each of which expands to eight lines (one of them a
// nested call, one a local label, one a forward reference): its expanded size grows with calls.
// calls must stay at or below 32,768, as the calls and the nested ones count towards a pass's
// limit of 65,536 calls, and its eight lines each towards the limit of 262,144 lines.
std::string generate_macro_patch(int calls);
// Returns a cartridge image of size bytes: "g GCE" followed by a byte pattern.
std::string generate_rom(std::size_t size);
// Returns the kind named by text ("normal", "forward", "shuffled", "distinct", "long").
bool parse_patch_kind(const std::string& text, PatchKind& kind);
