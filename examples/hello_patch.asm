* hello_patch.asm: retitles the HELLO cartridge and adds two lines of text
* that blink under its greeting, drawn by a new routine in the erased space.
        opt     c               ; cycle counts in the listing

* Guard the patch: the ROM it was written for, and the erased space it uses.
        crc     $87DEF538
        length  1024

* The image is written as hello-blink.vec.
        name    "hello"
        patch   "blink"

* System ROM entry points and hardware registers, shared with other patches.
        include "vectrex.inc"

* Cartridge RAM.
        org     $C880
frame   rmb     1               ; frame counter, bit 5 blinks the text
        rmb     3               ; kept free

        page
* Header: a new title of the same length.
        org     $0011
        fcc     "PATCH"

* Main loop: call the new routine where the message was printed.
        org     $0025
        jsr     draw            ; was jsr Print_Str_d

* The new routine, in the erased space behind the code. The main loop calls it with
* DP on the I/O page, so the VIA's registers take the short direct form.
        org     $0100
        setdp   $D0
draw    jsr     Print_Str_d     ; the greeting first, as before
        inc     frame
        lda     frame
        bita    #$20
        bne     done            ; every other 32 frames: greeting only
        ldx     #lines
next    ldb     #$CC            ; each line is placed from the centre:
        stb     VIA_cntl        ; zero the integrators (direct: $D00C is on page $D0)
        lda     ,x+             ; y, or END at the end of the table
        cmpa    #END
        beq     done
        ldb     ,x+             ; x
        ldu     ,x++            ; the string
        pshs    x
        jsr     Print_Str_d
        puls    x
        bra     next
done    rts

END     equ     $80             ; ends strings and the table
* A row of the table: where the line starts, then the string. A macro call takes
* no label, so the table's label stands on a line of its own.
ROW     macro   ypos,xpos,string
        fcb     ypos,xpos
        fdb     string
        endm
lines
        ROW     -$10,-$40,line1
        ROW     -$30,-$40,line2
        fcb     END
line1   fcc     "PATCHED BY"
        fcb     END
line2   fcc     /CARTPATCH/
        fcb     END
        zmb     2               ; room for a later patch
        end
