 name "g"
 fcb 1
