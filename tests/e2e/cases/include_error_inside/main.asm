        org     $10
        include "sub/bad.inc"
        fcb     1
        include "sub/none.inc"
        bogus                   ; the including file's own line number again
