; two.asm: the second file: it calls the first file's macros and defines one of its own.
TWICE           macro   routine
                CALL_WITH_A 1,routine
                CALL_WITH_A 2,routine
                endm

        org     $0100
second_hook:
        TWICE   Intensity_a
        SAY     -$10,-$20,"TWO"
        rts
tune    db      0,0
