// front/mnemonic_index.hpp: finds the instruction or directive row of an op in one probe.
// Built at start-up from the two tables: a new row needs no edit here.
#pragma once

#include <string_view>

struct OpEntry;

// Returns the instruction row named name, else the directive row, else nullptr. Case-sensitive:
// the field splitter has lower-cased the op already.
const OpEntry* mne_look(std::string_view name);
// mne_look for a name stored with NULs behind it up to eight bytes from its start, as the
// field splitter leaves the op in Op_text: its first eight bytes are read in one load.
const OpEntry* mne_look_padded(std::string_view name);
