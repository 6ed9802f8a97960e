 org $20
 lda later
 fdb later,later+1
 bogus
later nop
