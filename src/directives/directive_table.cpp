// directives/directive_table.cpp: the directive table; an instruction of the same name wins.
// One row per accepted directive mnemonic, sorted byte-wise; the static_asserts below check
// the order and the row count. front/mnemonic_index.cpp hashes them with the instruction rows.
#include "directives/directive_table.hpp"

#include <iterator>

// Several mnemonics share a code: the long and short spellings of one directive.
constexpr OpEntry pseudo[] = {
    // clang-format off
    // mnemonic   class         code          cycles
    {"=",         CL_DIRECTIVE, DIR_SET,      0},
    {"align",     CL_DIRECTIVE, DIR_ALIGN,    0},
    {"assert",    CL_DIRECTIVE, DIR_ASSERT,   0},
    {"bas",       CL_DIRECTIVE, DIR_BASENAME, 0},
    {"basename",  CL_DIRECTIVE, DIR_BASENAME, 0},
    {"bss",       CL_DIRECTIVE, DIR_BSS,      0},
    {"bsz",       CL_DIRECTIVE, DIR_ZERO,     0},
    {"cmap",      CL_DIRECTIVE, DIR_CMAP,     0},
    {"code",      CL_DIRECTIVE, DIR_CODE,     0},
    {"crc",       CL_DIRECTIVE, DIR_CRC,      0},
    {"crc32",     CL_DIRECTIVE, DIR_CRC,      0},
    {"data",      CL_DIRECTIVE, DIR_DATA,     0},
    {"db",        CL_DIRECTIVE, DIR_DB,       0},
    {"direct",    CL_DIRECTIVE, DIR_SETDP,    0},
    {"ds",        CL_DIRECTIVE, DIR_ZERO,     0},
    {"dw",        CL_DIRECTIVE, DIR_FDB,      0},
    {"else",      CL_DIRECTIVE, DIR_ELSE,     0},
    {"end",       CL_DIRECTIVE, DIR_END,      0},
    {"endif",     CL_DIRECTIVE, DIR_ENDIF,    0},
    {"endm",      CL_DIRECTIVE, DIR_ENDM,     0},
    {"equ",       CL_DIRECTIVE, DIR_EQU,      0},
    {"error",     CL_DIRECTIVE, DIR_ERROR,    0},
    {"exitm",     CL_DIRECTIVE, DIR_EXITM,    0},
    {"fcb",       CL_DIRECTIVE, DIR_FCB,      0},
    {"fcc",       CL_DIRECTIVE, DIR_FCC,      0},
    {"fcw",       CL_DIRECTIVE, DIR_FDB,      0},
    {"fdb",       CL_DIRECTIVE, DIR_FDB,      0},
    {"fill",      CL_DIRECTIVE, DIR_FILL,     0},
    {"free",      CL_DIRECTIVE, DIR_FREE,     0},
    {"freespace", CL_DIRECTIVE, DIR_FREESPACE,0},
    {"grow",      CL_DIRECTIVE, DIR_GROW,     0},
    {"if",        CL_DIRECTIVE, DIR_IF,       0},
    {"ifdef",     CL_DIRECTIVE, DIR_IFDEF,    0},
    {"ifndef",    CL_DIRECTIVE, DIR_IFNDEF,   0},
    {"incbin",    CL_DIRECTIVE, DIR_INCBIN,   0},
    {"include",   CL_DIRECTIVE, DIR_INCLUDE,  0},
    {"label",     CL_DIRECTIVE, DIR_LABEL,    0},
    {"len",       CL_DIRECTIVE, DIR_LENGTH,   0},
    {"length",    CL_DIRECTIVE, DIR_LENGTH,   0},
    {"list",      CL_DIRECTIVE, DIR_LIST,     0},
    {"local",     CL_DIRECTIVE, DIR_LOCAL,    0},
    {"macro",     CL_DIRECTIVE, DIR_MACRO,    0},
    {"nam",       CL_DIRECTIVE, DIR_NAME,     0},
    {"name",      CL_DIRECTIVE, DIR_NAME,     0},
    {"nolist",    CL_DIRECTIVE, DIR_NOLIST,   0},
    {"noopt",     CL_DIRECTIVE, DIR_NOOPT,    0},
    {"opt",       CL_DIRECTIVE, DIR_OPT,      0},
    {"org",       CL_DIRECTIVE, DIR_ORG,      0},
    {"pag",       CL_DIRECTIVE, DIR_PAGE,     0},
    {"page",      CL_DIRECTIVE, DIR_PAGE,     0},
    {"patch",     CL_DIRECTIVE, DIR_PATCH,    0},
    {"pch",       CL_DIRECTIVE, DIR_PATCH,    0},
    {"rmb",       CL_DIRECTIVE, DIR_RMB,      0},
    {"set",       CL_DIRECTIVE, DIR_SET,      0},
    {"setdp",     CL_DIRECTIVE, DIR_SETDP,    0},
    {"spc",       CL_DIRECTIVE, DIR_NOP,      0},
    {"struct",    CL_DIRECTIVE, DIR_STRUCT,   0},
    {"syntax",    CL_DIRECTIVE, DIR_SYNTAX,   0},
    {"title",     CL_DIRECTIVE, DIR_TITLE,    0},
    {"ttl",       CL_DIRECTIVE, DIR_NOP,      0},
    {"warning",   CL_DIRECTIVE, DIR_WARNING,  0},
    {"zmb",       CL_DIRECTIVE, DIR_ZERO,     0},
    // clang-format on
};

static_assert(std::size(pseudo) == PSEUDO_ROWS, "the directive table has 62 mnemonics");
static_assert(sorted_by_mnemonic(pseudo, std::size(pseudo)),
              "rows are strictly sorted, no mnemonic twice");
