// front/dispatcher.hpp: handles one statement after the field splitter.
// Looks the op up, defines the label, encodes, and checks for trailing text in pass 2.
#pragma once

#include "front/front_state.hpp"

#include "front/mnemonic_index.hpp"
#include "statement.hpp"

// Assembles the statement (the run's statement, which '*' reads). Returns where its scan of the
// operand stopped: the text it left unread, which in pass 2 may hold only a comment.
const char* process(FrontRun& run, Statement& statement);
