* more.asm: the second patch file calls the first file's macros.
 SET_INTENSITY $3F
 WAIT 4
