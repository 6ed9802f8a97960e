 org $10
start lda #$12
 sta $c880
 bra start
