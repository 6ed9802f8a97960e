 syntax as09
SETVARR macro
 lda #\1
 endm
 org $10
setup_level
 jnp setup_level
 setvarr 3
 frobnicate 1,2
