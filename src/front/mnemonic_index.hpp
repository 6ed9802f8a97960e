// front/mnemonic_index.hpp: finds the instruction or directive row of an op in one probe.
// Built at start-up from the two tables: a new row needs no edit here.
#pragma once

#include <string_view>

struct OpEntry;

// Returns the instruction row named name, else the directive row, else nullptr. Case-sensitive:
// the field splitter has lower-cased the op already.
const OpEntry* mne_look(std::string_view name);
