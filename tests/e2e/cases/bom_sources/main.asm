        org     $10
        include "bom.inc"
