; vectrex.i: system ROM entry points, hardware registers and RAM variables of the Vectrex,
; guarded so that a second include of it defines nothing twice.
        if      INCLUDE_I != 1
INCLUDE_I       equ     1

; system ROM routines
Wait_Recal      equ     $F192           ; wait for the frame timer, recalibrate the beam
Set_Refresh     equ     $F1A2
DP_to_D0        equ     $F1AA           ; direct page to the I/O chip
DP_to_C8        equ     $F1AF           ; direct page to the system RAM
Read_Btns       equ     $F1BA
Joy_Digital     equ     $F1F8
Intensity_5F    equ     $F2A5
Intensity_7F    equ     $F2A9
Intensity_a     equ     $F2AB
Moveto_d_7F     equ     $F2FC
Moveto_d        equ     $F312
Reset0Ref       equ     $F354
Print_Str_d     equ     $F37A
Draw_VLc        equ     $F3CE
Draw_VL_mode    equ     $F46E
Random          equ     $F517
Mov_Draw_VLc_a  equ     $F3AD

; VIA (6522) registers, at $D000 and mirrored
VIA_port_b      equ     $D000
VIA_port_a      equ     $D001
VIA_t1_cnt_lo   equ     $D004
VIA_shift_reg   equ     $D00A
VIA_int_flags   equ     $D00D

; system RAM
Vec_Btn_State   equ     $C80F
Vec_Joy_1_X     equ     $C81B
Vec_Joy_1_Y     equ     $C81C
Vec_Text_HW     equ     $C82A
Vec_Loop_Count  equ     $C825
Vec_Music_Flag  equ     $C856

        endif
