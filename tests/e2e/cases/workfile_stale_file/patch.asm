 lda later
later nop
