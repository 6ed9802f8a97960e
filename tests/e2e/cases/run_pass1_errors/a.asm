 fcb 1
 bogus
