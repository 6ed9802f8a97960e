// front/dispatcher.hpp: handles one statement after the field splitter.
// Looks the op up, defines the label, encodes, and checks for trailing text in pass 2.
#pragma once

#include <string>

struct OpEntry;

// Assembles the statement in Label, Op and Operand.
void process();
// Returns the instruction row, else the directive row, named by name; nullptr when none.
const OpEntry* mne_look(const std::string& name);
