// directives/directive_table.cpp: the directive table; an instruction of the same name wins.
// One row per accepted directive mnemonic, sorted byte-wise; the static_asserts below check
// the order and the row count. front/mnemonic_index.cpp hashes them with the instruction rows.
#include "directives/directive_table.hpp"

#include <iterator>

// Several mnemonics share a code: the long and short spellings of one directive. The last
// column names the syntaxes that know the directive: cmap, struct, label and noopt are as09's
// own and mean nothing in the classic syntax.
constexpr OpEntry pseudo[] = {
    // clang-format off
    // mnemonic   class         code          cycles  known in
    {"=",         CL_DIRECTIVE, DIR_SET,      0,      IN_EVERY_SYNTAX},
    {"align",     CL_DIRECTIVE, DIR_ALIGN,    0,      IN_EVERY_SYNTAX},
    {"assert",    CL_DIRECTIVE, DIR_ASSERT,   0,      IN_EVERY_SYNTAX},
    {"bas",       CL_DIRECTIVE, DIR_BASENAME, 0,      IN_EVERY_SYNTAX},
    {"basename",  CL_DIRECTIVE, DIR_BASENAME, 0,      IN_EVERY_SYNTAX},
    {"bss",       CL_DIRECTIVE, DIR_BSS,      0,      IN_EVERY_SYNTAX},
    {"bsz",       CL_DIRECTIVE, DIR_ZERO,     0,      IN_EVERY_SYNTAX},
    {"cmap",      CL_DIRECTIVE, DIR_CMAP,     0,      IN_AS09},
    {"code",      CL_DIRECTIVE, DIR_CODE,     0,      IN_EVERY_SYNTAX},
    {"crc",       CL_DIRECTIVE, DIR_CRC,      0,      IN_EVERY_SYNTAX},
    {"crc32",     CL_DIRECTIVE, DIR_CRC,      0,      IN_EVERY_SYNTAX},
    {"data",      CL_DIRECTIVE, DIR_DATA,     0,      IN_EVERY_SYNTAX},
    {"db",        CL_DIRECTIVE, DIR_DB,       0,      IN_EVERY_SYNTAX},
    {"direct",    CL_DIRECTIVE, DIR_SETDP,    0,      IN_EVERY_SYNTAX},
    {"ds",        CL_DIRECTIVE, DIR_ZERO,     0,      IN_EVERY_SYNTAX},
    {"dw",        CL_DIRECTIVE, DIR_FDB,      0,      IN_EVERY_SYNTAX},
    {"else",      CL_DIRECTIVE, DIR_ELSE,     0,      IN_EVERY_SYNTAX},
    {"end",       CL_DIRECTIVE, DIR_END,      0,      IN_EVERY_SYNTAX},
    {"endif",     CL_DIRECTIVE, DIR_ENDIF,    0,      IN_EVERY_SYNTAX},
    {"endm",      CL_DIRECTIVE, DIR_ENDM,     0,      IN_EVERY_SYNTAX},
    {"equ",       CL_DIRECTIVE, DIR_EQU,      0,      IN_EVERY_SYNTAX},
    {"error",     CL_DIRECTIVE, DIR_ERROR,    0,      IN_EVERY_SYNTAX},
    {"exitm",     CL_DIRECTIVE, DIR_EXITM,    0,      IN_EVERY_SYNTAX},
    {"fcb",       CL_DIRECTIVE, DIR_FCB,      0,      IN_EVERY_SYNTAX},
    {"fcc",       CL_DIRECTIVE, DIR_FCC,      0,      IN_EVERY_SYNTAX},
    {"fcw",       CL_DIRECTIVE, DIR_FDB,      0,      IN_EVERY_SYNTAX},
    {"fdb",       CL_DIRECTIVE, DIR_FDB,      0,      IN_EVERY_SYNTAX},
    {"fill",      CL_DIRECTIVE, DIR_FILL,     0,      IN_EVERY_SYNTAX},
    {"free",      CL_DIRECTIVE, DIR_FREE,     0,      IN_EVERY_SYNTAX},
    {"freespace", CL_DIRECTIVE, DIR_FREESPACE,0,       IN_EVERY_SYNTAX},
    {"grow",      CL_DIRECTIVE, DIR_GROW,     0,      IN_EVERY_SYNTAX},
    {"if",        CL_DIRECTIVE, DIR_IF,       0,      IN_EVERY_SYNTAX},
    {"ifdef",     CL_DIRECTIVE, DIR_IFDEF,    0,      IN_EVERY_SYNTAX},
    {"ifndef",    CL_DIRECTIVE, DIR_IFNDEF,   0,      IN_EVERY_SYNTAX},
    {"incbin",    CL_DIRECTIVE, DIR_INCBIN,   0,      IN_EVERY_SYNTAX},
    {"include",   CL_DIRECTIVE, DIR_INCLUDE,  0,      IN_EVERY_SYNTAX},
    {"label",     CL_DIRECTIVE, DIR_LABEL,    0,      IN_AS09},
    {"len",       CL_DIRECTIVE, DIR_LENGTH,   0,      IN_EVERY_SYNTAX},
    {"length",    CL_DIRECTIVE, DIR_LENGTH,   0,      IN_EVERY_SYNTAX},
    {"list",      CL_DIRECTIVE, DIR_LIST,     0,      IN_EVERY_SYNTAX},
    {"local",     CL_DIRECTIVE, DIR_LOCAL,    0,      IN_EVERY_SYNTAX},
    {"macro",     CL_DIRECTIVE, DIR_MACRO,    0,      IN_EVERY_SYNTAX},
    {"nam",       CL_DIRECTIVE, DIR_NAME,     0,      IN_EVERY_SYNTAX},
    {"name",      CL_DIRECTIVE, DIR_NAME,     0,      IN_EVERY_SYNTAX},
    {"nolist",    CL_DIRECTIVE, DIR_NOLIST,   0,      IN_EVERY_SYNTAX},
    {"noopt",     CL_DIRECTIVE, DIR_NOOPT,    0,      IN_AS09},
    {"opt",       CL_DIRECTIVE, DIR_OPT,      0,      IN_EVERY_SYNTAX},
    {"org",       CL_DIRECTIVE, DIR_ORG,      0,      IN_EVERY_SYNTAX},
    {"pag",       CL_DIRECTIVE, DIR_PAGE,     0,      IN_EVERY_SYNTAX},
    {"page",      CL_DIRECTIVE, DIR_PAGE,     0,      IN_EVERY_SYNTAX},
    {"patch",     CL_DIRECTIVE, DIR_PATCH,    0,      IN_EVERY_SYNTAX},
    {"pch",       CL_DIRECTIVE, DIR_PATCH,    0,      IN_EVERY_SYNTAX},
    {"rmb",       CL_DIRECTIVE, DIR_RMB,      0,      IN_EVERY_SYNTAX},
    {"set",       CL_DIRECTIVE, DIR_SET,      0,      IN_EVERY_SYNTAX},
    {"setdp",     CL_DIRECTIVE, DIR_SETDP,    0,      IN_EVERY_SYNTAX},
    {"spc",       CL_DIRECTIVE, DIR_NOP,      0,      IN_EVERY_SYNTAX},
    {"struct",    CL_DIRECTIVE, DIR_STRUCT,   0,      IN_AS09},
    {"syntax",    CL_DIRECTIVE, DIR_SYNTAX,   0,      IN_EVERY_SYNTAX},
    {"title",     CL_DIRECTIVE, DIR_TITLE,    0,      IN_EVERY_SYNTAX},
    {"ttl",       CL_DIRECTIVE, DIR_NOP,      0,      IN_EVERY_SYNTAX},
    {"warning",   CL_DIRECTIVE, DIR_WARNING,  0,      IN_EVERY_SYNTAX},
    {"zmb",       CL_DIRECTIVE, DIR_ZERO,     0,      IN_EVERY_SYNTAX},
    // clang-format on
};

// The row count is checked against PSEUDO_ROWS when the program compiles, so adding or removing a
// mnemonic means changing PSEUDO_ROWS and this message's number together. Counted by hand, the
// table holds 62 rows, 62 mnemonics for fewer directive codes, because spellings that share a code
// each take a row of their own: bas and basename, len and length, nam and name, pag and page,
// patch and pch, and dw, fcw and fdb. ds, bsz and zmb all give DIR_ZERO, and = and set both give
// DIR_SET.
static_assert(std::size(pseudo) == PSEUDO_ROWS, "the directive table has 62 mnemonics");
// Byte order puts = (0x3D) ahead of every lowercase letter, so it stands first. A spelling that
// begins a longer one sorts before it, as bas before basename, crc before crc32, free before
// freespace and if before ifdef. Rows that share a code need not be adjacent: dw, fcw and fdb lie
// apart. The check is strict, so a second row with a mnemonic already present, even one giving the
// same code, stops the build rather than leaving which row wins undecided. A new row therefore
// goes at its byte-wise place, not at the end.
static_assert(sorted_by_mnemonic(pseudo, std::size(pseudo)),
              "rows are strictly sorted, no mnemonic twice");
