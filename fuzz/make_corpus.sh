#!/usr/bin/env bash
# fuzz/make_corpus.sh <out-dir>: writes the seed corpora of both fuzz targets, <out-dir>/run and
# <out-dir>/cmdline, from the end-to-end fixtures and the examples (nothing is kept twice).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_corpus.sh <out-dir>}
mkdir -p "$out/run" "$out/cmdline"

# fuzz_run header bytes (fuzz_input.hpp): options, flags, ROM size / 32, ROM size % 32.
plain='\x00\x00\x20\x00'     # no options, a 1 KB ROM
outputs='\x3f\x00\x20\x00'   # -l -c -s -x -b -S
two_files='\x3f\x02\x20\x00' # the same, patch text split at the first NUL
debug='\x00\x01\x02\x00'     # -D, a 64-byte ROM
as09='\x3f\x10\x20\x00'      # -l -c -s -x -b -S, --syntax=as09

seed() { # seed <header> <name> <file>...: the header, then the files joined by NUL bytes
  local header=$1 name=$2 first=1
  shift 2
  { printf "$header"
    for file in "$@"; do
      [ "$first" = 1 ] || printf '\0'
      first=0
      cat "$file"
    done; } > "$out/run/$name"
}

for patch in "$root"/tests/e2e/cases/*/*.asm "$root"/examples/*.asm; do
  name=$(basename "$(dirname "$patch")")-$(basename "$patch" .asm)
  seed "$plain" "$name" "$patch"
  seed "$outputs" "$name-outputs" "$patch"
done
# The as09 syntax: its end-to-end cases, the reference sources, and the statements of the
# differential table (the frame dropped), one file of them.
for patch in "$root"/tests/e2e/cases/as09_*/*.asm "$root"/tests/e2e/as09/sources/*/main.asm; do
  seed "$as09" "as09-$(basename "$(dirname "$patch")")-$(basename "$patch" .asm)" "$patch"
done
# (head reads the whole file, not a pipe that it would close early under pipefail.)
grep -v '^#' "$root/tests/e2e/as09/table.txt" | cut -f2- | tr '\t' '\n' > "$out/as09-table.all"
head -c 4000 "$out/as09-table.all" > "$out/as09-table.asm"
seed "$as09" as09-table "$out/as09-table.asm"
rm "$out/as09-table.all" "$out/as09-table.asm"
seed "$debug" run_debug_trace-debug "$root/tests/e2e/cases/run_debug_trace/patch.asm"
for case in "$root"/tests/e2e/cases/*/; do
  patches=("$case"*.asm)
  [ "${#patches[@]}" -ge 2 ] || continue
  seed "$two_files" "$(basename "$case")-two-files" "${patches[0]}" "${patches[1]}"
done
# include and the conditionals: p1.asm includes p2.asm (also a patch file), whose lines are
# chosen by ifs and which begins with a byte-order mark.
{ printf "$two_files"
  printf ' org $20\n include "p2.asm"\n fcb 1\n\0'
  printf '\xEF\xBB\xBF ifdef x\nx equ 1\n else\n setdp $d0\n lda $d012\n endif\n if 1\n fcb 2\n endif\n'
} > "$out/run/include-conditionals"

# macros: definitions with parameters, \0-\9, local, exitm and nested calls, in both syntaxes
# (a text with a macro may hold no include, so the macro files of the fixtures are put in line).
{ printf "$outputs"
  printf 'SET_A macro value,where\n lda #value\n sta where\n endm\n'
  printf 'WAIT macro count\n local again\n if \\0<1\n exitm\n endif\n ldb #count\n'
  printf 'again: decb\n bne again\n SET_A \\1,<$80\n endm\n'
  printf ' org $20\n WAIT 3\n WAIT\n opt nomex\n SET_A "a,b",$C880\n opt mex\n bra later\nlater rts\n'
} > "$out/run/macros"
{ printf "$two_files"
  printf ' syntax as09\nTEXT macro ypos,xpos,string\n db ypos,xpos\n db string,$80 ; text\n'
  printf 'table\\? db \\0\n endm\n\0'
  printf ' syntax as09\n org $40\n TEXT $70 , -$50 , "HI"\n TEXT 1,2,(3,4)\n'
} > "$out/run/macros-as09-two-files"

# free space: blocks placed from two files into declared and grown space, in both syntaxes,
# with the statements a block must refuse.
{ printf "$two_files"
  printf ' grow 2048\n free auto\n free $300,$33F\n org $20\n jsr two\n freespace\none leax two,pcr\n rts\n\0'
  printf ' freespace 16\ntwo jsr one\n ds 2\n if one\n endif\n align 4\n org $40\n lda one\n'
} > "$out/run/freespace-two-files"
{ printf "$as09"
  printf ' free $100,$1FF\n org $F0\n jmp entry\n freespace\nentry jsr $F192\n jmp entry\n bra entry\n'
  printf ' bss\n freespace\n code\n freespace 0\n fill 0,*\n'
} > "$out/run/freespace-as09"

# fuzz_cmdline: an args file holds one argument a line, which is the target's input format.
for args in "$root"/tests/e2e/cases/*/args; do
  cp "$args" "$out/cmdline/$(basename "$(dirname "$args")")"
done
printf -- '-lcsxbS\nrom.vec\npatch.asm\npatch.asm\n' > "$out/cmdline/all-outputs"
printf -- '--debug\n--list\n--s19\nrom.vec\npatch.asm\n' > "$out/cmdline/long-debug"
printf -- '-q\nrom.vec\nFwd_refs\n' > "$out/cmdline/work-file-as-patch"
