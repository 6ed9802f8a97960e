#!/usr/bin/env bash
# examples/make_rom.sh: writes the demo cartridge, a 1 KB Vectrex ROM that prints a greeting.
#   bash examples/make_rom.sh <out-file>
# Bytes are spelled out below with their 6809 meaning; the rest of the 1 KB is erased (0xFF).
set -euo pipefail
out=${1:?usage: make_rom.sh <out-file>}
size=1024

{
  # Cartridge header: mark and year, 0x80, music pointer, text height/width/y/x,
  # title ending in 0x80, then 0x00.
  printf 'g GCE 1983\x80'          # 0000 mark and copyright year
  printf '\xFD\x0D'                # 000B music: the tune at $FD0D in the system ROM
  printf '\xF8\x50\x20\xD0'        # 000D title height, width, y, x
  printf 'HELLO\x80'               # 0011 title
  printf '\x00'                    # 0017 end of header; code starts at $0018
  # Main loop, run once per frame.
  printf '\xBD\xF1\x92'            # 0018 loop  jsr $F192    wait for the frame, recalibrate
  printf '\xBD\xF2\xA5'            # 001B       jsr $F2A5    beam intensity $5F
  printf '\xCE\x00\x2A'            # 001E       ldu #$002A   the message
  printf '\x86\x10'                # 0021       lda #$10     y
  printf '\xC6\xD0'                # 0023       ldb #-$30    x
  printf '\xBD\xF3\x7A'            # 0025       jsr $F37A    print the string at U
  printf '\x20\xEE'                # 0028       bra loop     ($002A - $12 = $0018)
  printf 'HELLO WORLD\x80'         # 002A msg   ends with 0x80
} > "$out"

# Pad with erased bytes up to the ROM size.
used=$(stat -c %s "$out")
head -c $((size - used)) /dev/zero | tr '\0' '\377' >> "$out"
