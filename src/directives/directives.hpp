// directives/directives.hpp: executes one directive line.
// Every directive but equ first defines its label at the location counter; equ at the value.
#pragma once

#include "directives/directives_state.hpp"

#include <string_view>

// Runs directive number code of a line labelled label (empty for none) on the operand at at,
// the start of the operand field (both passes), and leaves at after what it read.
void do_pseudo(DirectivesRun& run, const char*& at, int code, std::string_view label);
