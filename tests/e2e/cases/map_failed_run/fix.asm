 org $10
 fcb 1
 lda nowhere
