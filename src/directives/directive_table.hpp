// directives/directive_table.hpp: the directive table; an instruction of the same name wins.
// Every row has class CL_DIRECTIVE and 0 cycles; `code` selects the action in do_pseudo, and
// `syntaxes` names the syntaxes that know the directive.
#pragma once

#include <cstddef>

#include "m6809/instruction_table.hpp"

enum : int {
  DIR_RMB = 0,
  DIR_FCB = 1,
  DIR_FDB = 2,
  DIR_FCC = 3,
  DIR_ORG = 4,
  DIR_EQU = 5,
  DIR_ZERO = 6,
  DIR_FILL = 7,
  DIR_OPT = 8,
  DIR_PAGE = 9,
  DIR_CRC = 10,
  DIR_NAME = 11,
  DIR_BASENAME = 12,
  DIR_PATCH = 13,
  DIR_LENGTH = 14,
  DIR_NOP = 15,
  DIR_SETDP = 16,
  // Directives that steer which lines are read: the front end acts on them, not do_pseudo.
  DIR_INCLUDE = 17,
  DIR_IF = 18,
  DIR_IFDEF = 19,
  DIR_IFNDEF = 20,
  DIR_ELSE = 21,
  DIR_ENDIF = 22,
  // Directives that the classic syntax shares with as09.
  DIR_SET = 23,  // = and set: a name that may be assigned again
  DIR_ALIGN = 24,
  DIR_TITLE = 25,
  DIR_LIST = 26,
  DIR_NOLIST = 27,
  DIR_END = 28,
  DIR_ASSERT = 29,
  DIR_ERROR = 30,
  DIR_WARNING = 31,
  // The segments, each with its own location counter.
  DIR_CODE = 32,
  DIR_DATA = 33,
  DIR_BSS = 34,
  DIR_INCBIN = 35,
  // Directives of the as09 syntax (the table's last column says where each is known).
  DIR_CMAP = 36,
  DIR_STRUCT = 37,
  DIR_LABEL = 38,
  DIR_NOOPT = 39,
  DIR_SYNTAX = 40,
  // Macros: the front end defines and expands them.
  DIR_MACRO = 41,
  DIR_ENDM = 42,
  DIR_EXITM = 43,
  DIR_LOCAL = 44,
  // db: fcb, whose strings go through the as09 character map (cmap).
  DIR_DB = 45,
  // Free space and the blocks the tool places in it.
  DIR_FREE = 46,
  DIR_FREESPACE = 47,
  DIR_GROW = 48,
};

// True for the codes of if, ifdef, ifndef, else and endif.
constexpr bool is_conditional(int code) { return code >= DIR_IF && code <= DIR_ENDIF; }
// True for the codes of macro, endm, exitm and local.
constexpr bool is_macro_directive(int code) { return code >= DIR_MACRO && code <= DIR_LOCAL; }

constexpr std::size_t PSEUDO_ROWS = 62;
extern const OpEntry pseudo[PSEUDO_ROWS];
