 fcb $ee
