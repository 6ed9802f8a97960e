 org $10
 nop stray words
 lda #1 ; a comment
 lda #2 oops ; late
 nop ]
 nop ]]
