; main.asm: as09 reads a single source: this one reads the two files of the patch in the
; order patch_files gives them to cartpatch, for the bytes recorded in expected.s19.
        include "one.asm"
        include "two.asm"
