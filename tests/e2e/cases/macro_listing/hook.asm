* hook.asm: a patch built on macros: calls, a nested call, a label and a forward reference
* inside a body, and the listing with and without the expanded lines.
 include "hooks.i"
FLASH macro
 SET_INTENSITY $7F
 WAIT \1
 bra done_flash
 endm
 org $20
 FLASH 2
 opt nomex
 WAIT 1
 opt mex
done_flash rts
