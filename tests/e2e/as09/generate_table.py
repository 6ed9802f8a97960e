#!/usr/bin/env python3
# generate_table.py: prints the statements of the as09-syntax table, one row a line, grouped by
# "# group" lines; a row of several source lines has them separated by tabs (record_table.py).
#
# Each row is assembled alone between frame_before.asm and frame_after.asm, so it may use BYTE
# ($12), WORD ($1234), MINUS2 (-2), back ($0F00), near ($0FC0), fwd ($2000) and the include file
# frame_include.inc. A row starts with a blank unless its first line has a label in column 1.
# Rows outside the two optimiser groups stay clear of what as09's optimiser rewrites: long
# branches and calls to a known target (it turns lbra/lbsr into jmp/jsr), jmp/jsr near the row,
# and any page set with direct.

GROUPS = []


def group(title, rows):
    GROUPS.append((title, [r if isinstance(r, str) else "\t".join(r) for r in rows]))


def stmt(text):
    return " " + text


# Operators, one or two a row, printed as words so every bit of the result shows.
group("operators and precedence", [stmt("dw " + e) for e in [
    "2+3*4", "(2+3)*4", "2*(3+4)", "10-4-3", "100/7/2", "100%7", "7*8%5", "-7/2", "-7%2",
    "+5", "-5", "- -5", "-(-5)", "!0", "!5", "!!7", "~0", "~$00FF", "-WORD", "~WORD+1",
    "1+2<<3", "1<<2+3", "$FF>>4", "1<<15", "-16>>2", "WORD>>8<<8", "2*3<<1", "1<<1*3",
    "3<4", "4<3", "3<=3", "4<=3", "5>3", "3>5", "3>=4", "4>=4", "-1<1", "MINUS2<0",
    "1+1=2", "3<4=1", "2=2<3", "1!=2", "2!=2", "1<2!=0",
    "6&3", "6^3", "6|3", "6|3&1", "1|2^3", "6^3&1", "4&1=1", "$F0|$0F^$FF", "$FF&$F0|$0F",
    "2&&3", "2&&0", "0||0", "0||5", "1||0&&0", "0&&1||1", "1|0&&0", "5&&3=3",
    "!0+1", "~0&$FF", "-1*-1", "-(2+3)*2", "((1+2)*(3+4))", "WORD/$100*$100+BYTE",
    "5**", "2+*/2", "*-$F00", "* % 7", "10%3", "10 % %11",
]] + [stmt("db " + e) for e in [
    "hi WORD", "lo WORD", "hi $1234+1", "lo WORD+1", "hi WORD|$FF00", "hi WORD*2",
    "hi $123456", "lo -1", "hi -1", "lo $1234>>4", "hi 1<<8|2", "lo 2*$100+7",
    "lo WORD=WORD", "hi WORD&&1", "lo 5||0", "lo(WORD)", "hi (WORD)+1",
]] + [
    stmt("lda #hi WORD"), stmt("ldb #lo WORD"), stmt("ldd #hi WORD<<8"), stmt("ldx #lo fwd"),
    stmt("lda #hi fwd-back"), stmt("dw hi WORD,lo WORD"),
])

group("numbers", [stmt("dw " + e) for e in [
    "1000", "0", "65535", "%1000", "%0", "%1111111111111111", "@1000", "@777", "$1000", "$ff",
    "$FF", "$abcd", "$AbCd", "0b1000", "0b1", "0x1000", "0xABcd", "0xff", "2#1000", "4#1000",
    "7#1000", "10#99", "11#aa", "16#ff", "16#FF", "25#oo", "36#zz", "36#ZZ", "36#10", "3#22",
    "@17+%11+$11+11", "0x10*0b10",
]])

group("location counter and character constants", [stmt(s) for s in [
    "dw *", "dw $", "dw *+2", "dw $+2", "dw $ + 2", "dw *,*,*", "dw $,$", "db 1,*&$FF",
    "dw **2", "dw *-back", "dw fwd-*", "ldx #*", "ldx #$", "lda #'A'", "lda #'A'+1",
    "lda #\"A\"", "lda #\"A\"+1", "ldb #' '", "dw 'ab'", "dw 'a'", "ldd #'hi'", "dw 'a'*2",
    "db 'a','b'+1", "dw '\\n'", "lda #'\\t'", "dw 'z'-'a'", "ldd #\"A\"<<8|'B'",
]] + [
    ("here: dw here",), ("here dw here+1",), ("here: ldx #here",),
])

group("blanks inside operands", [stmt(s) for s in [
    "lda # $12", "lda #  BYTE+1", "lda < $12", "lda > $12", "ldx # WORD", "lda $12 , x",
    "lda 12 , x", "lda [ WORD ]", "lda [ 2 , x ]", "lda [ , x ]", "lda [ , x++ ]",
    "lda , x", "lda a , x", "leax 3 , pc", "dw 1 + 2 * 3", "dw ( 1 + 2 ) * 3", "db 1 , 2 , 3",
    "dw WORD , 5", "pshs a , b", "tfr a , b", "exg x , y", "ldd # hi WORD", "lda #lo  WORD",
    "db hi WORD , lo WORD", "dw ~ 1", "dw - 3", "dw ! 0", "dw 1 << 4", "dw 5 & 3 | 8",
]])

# Each escape in both kinds of quotes. The closing quote escaped inside its own kind is here
# too: as09 rejects it, so record_table.py reports it and leaves it out of the table.
ESCAPES = ["\\n", "\\r", "\\t", "\\\\", "\\0", "\\a", "\\b", "\\e", "\\f", "\\v", "\\x41",
           "\\x7f", "\\xFF", "\\'", '\\"']
group("strings and escapes", [stmt(s) for s in [
    'db "Hello"', "db 'Hello'", 'db "a",0,"b"', 'db "",1', 'db "it\'s"', "db 'say \"hi\"'",
    'db "A B",$80', 'db 1,"xy",2', 'db "a;b"', "db 'a;b' ; comment", 'db "g GCE 2026",$80',
    'fcc "abc"', "fcc 'abc'", 'fcc "a\\tb"', "fcc 'x\\ny'", 'fcc "semi;colon"',
    'fcb 1,2,3', 'fcb BYTE,WORD&$FF,-1', 'fcb "a"', 'db "\\aError\\r\\n",0', 'db "x\\x41y"',
    'title "a title"', "title 'a\\tb'",
]] + [stmt('db "%s"' % e) for e in ESCAPES] + [stmt("db '%s'" % e) for e in ESCAPES])

# Memory operand instructions in every mode they have; a None operand skips the mode.
MEMORY_MODES = {
    "imm8": "#BYTE", "imm16": "#WORD", "dir": "<BYTE", "ext": "WORD", "idx": ",x",
}
ACC8 = ["suba", "cmpa", "sbca", "anda", "bita", "lda", "eora", "adca", "ora", "adda",
        "subb", "cmpb", "sbcb", "andb", "bitb", "ldb", "eorb", "adcb", "orb", "addb"]
ACC16 = ["subd", "addd", "cmpx", "ldx", "ldd", "ldu", "cmpd", "cmpy", "ldy", "lds", "cmpu",
         "cmps"]
STORES = ["sta", "stb", "std", "stx", "stu", "sty", "sts"]
READ_MODIFY_WRITE = ["neg", "com", "lsr", "ror", "asr", "asl", "lsl", "rol", "dec", "inc",
                     "tst", "clr"]


def modes(ops, names):
    return [stmt("%s %s" % (op, MEMORY_MODES[m])) for op in ops for m in names]


group("immediate, direct and extended", [stmt(s) for s in [
    "lda #-1", "lda #255", "lda #-128", "ldd #-1", "ldx #fwd", "ldy #back", "ldu #$FFFF",
    "lda $12", "lda >$12", "lda <$12", "lda <BYTE+1", "lda $FF12", "lda fwd", "lda back",
    "ldx <BYTE", "ldd >BYTE", "sta <$FF", "ldb <-1&$FF", "andcc #$AF", "orcc #%01010000",
    "cwai #$EF", "andcc #~$10",
]])

group("indexed", [stmt("lda " + o) for o in [
    ",x", ",y", ",u", ",s", ",x+", ",x++", ",-y", ",--u", ",s+", ",--s", "a,x", "b,y",
    "d,u", "a,s", "0,x", "-0,x", "1,x", "5,y", "-16,x", "15,u", "-17,x", "16,s", "127,x",
    "-128,y", "128,x", "-129,u", "$1234,y", "WORD,s", "-1,x", "BYTE,x", "MINUS2,x", "<<3,x",
    "<<-16,y", "<<15,u", "<0,x", "<5,x", "<-128,s", ">5,x", ">0,y", ">-1,u", "fwd,x",
    "back-fwd,y", "0,sp", "4,sp",
]] + [stmt(s) for s in [
    "leax 1,x", "leay -1,y", "leas 2,s", "leau -2,u", "leax ,x++", "leay d,x", "leas -3,sp",
    "leau b,u", "stx ,--s", "std 200,u", "ldd ,y++", "sty -300,x",
]])

group("indirect", [stmt(s) for s in [
    "lda [,x]", "lda [,y++]", "lda [,--u]", "lda [,s++]", "lda [a,x]", "lda [b,y]",
    "lda [d,u]", "lda [0,x]", "lda [5,x]", "lda [-16,s]", "lda [127,y]", "lda [128,u]",
    "lda [-129,x]", "lda [WORD,y]", "lda [<5,x]", "lda [>5,x]", "lda [WORD]", "lda [fwd]",
    "ldx [$FFFE]", "jmp [,x]", "jsr [2,y]", "jmp [WORD]", "jsr [fwd]", "leax [,x]",
    "leay [4,u]", "leau [d,x]", "lda [fwd,pc]", "lda [*+10,pc]", "ldx [back,pc]",
    "sta [,--s]", "ldd [WORD,x]",
]])

group("pc-relative", [stmt(s) for s in [
    "lda *,pc", "lda *+10,pc", "lda *-100,pc", "lda fwd,pc", "lda back,pc", "lda near,pc",
    "lda 200,pc", "lda <*+10,pc", "lda >*+10,pc", "leax fwd,pc", "leay *+3,pc",
    "ldx near,pc", "ldd WORD,pc", "sta fwd,pc", "leax near,pc",
]])

group("register lists and transfers", [stmt(s) for s in [
    "pshs a", "pshs a,b", "pshs d", "pshs cc,a,b,dp,x,y,u,pc", "pshs pc,u,y,x,dp,b,a,cc",
    "pshs ccr,dpr", "puls a,b,x", "puls pc", "puls cc", "pshu s", "pshu sp", "pulu x,y,s",
    "pulu d,dp", "pshs x,y", "puls u", "pshu a", "pulu pc", "pshs y", "puls d,x,pc",
    "tfr a,b", "tfr b,a", "tfr x,y", "tfr d,x", "tfr u,s", "tfr s,u", "tfr sp,x",
    "tfr x,sp", "tfr cc,a", "tfr ccr,b", "tfr a,cc", "tfr a,dp", "tfr dpr,b", "tfr a,dpr",
    "tfr ccr,dpr", "tfr pc,x", "tfr y,pc", "exg a,b", "exg d,x", "exg x,y", "exg u,s",
    "exg cc,dp", "exg x,d", "exg sp,u", "exg y,pc",
]])

INHERENT = ["abx", "asla", "aslb", "asra", "asrb", "clra", "clrb", "coma", "comb", "daa",
            "deca", "decb", "inca", "incb", "lsla", "lslb", "lsra", "lsrb", "mul", "nega",
            "negb", "nop", "rola", "rolb", "rora", "rorb", "rti", "rts", "sex", "swi",
            "swi2", "swi3", "sync", "tsta", "tstb"]
SHORT_BRANCHES = ["bra", "brn", "bhi", "bls", "bcc", "bhs", "bcs", "blo", "bne", "beq", "bvc",
                  "bvs", "bpl", "bmi", "bge", "blt", "bgt", "ble", "bsr"]
# lbra and lbsr are missing: as09's optimiser turns them into jmp and jsr whatever the target.
LONG_BRANCHES = ["lbrn", "lbhi", "lbls", "lbcc", "lbhs", "lbcs", "lblo", "lbne", "lbeq", "lbvc",
                 "lbvs", "lbpl", "lbmi", "lbge", "lblt", "lbgt", "lble"]

group("inherent instructions", [stmt(op) for op in INHERENT] + [
    stmt(s) for s in ["ABX", "Nop", "swi 1", "swi 2", "swi 3"]])
group("8-bit accumulator instructions", modes(ACC8, ["imm8", "dir", "ext", "idx"]))
group("16-bit register instructions", modes(ACC16, ["imm16", "dir", "ext", "idx"]))
group("stores", modes(STORES, ["dir", "ext", "idx"]))
group("read-modify-write instructions", modes(READ_MODIFY_WRITE, ["dir", "ext", "idx"]))
group("jumps and calls", [stmt(s) for s in [
    "jmp WORD", "jmp fwd", "jmp back", "jmp $12", "jmp ,x", "jmp 5,y", "jmp a,x", "jsr WORD",
    "jsr fwd", "jsr back", "jsr ,u", "jsr -300,x", "jsr d,y", "jmp fwd,pc", "jsr back,pc",
]])
group("branches", [stmt("%s *+20" % op) for op in SHORT_BRANCHES] + [
    stmt(s) for s in ["bra *", "bra *+129", "bra *-126", "bne near", "bsr near", "beq * + 2",
                      "bcc *+2+$7F", "bpl *+2-128"]
] + [stmt("%s fwd" % op) for op in LONG_BRANCHES] + [stmt("%s back" % op)
                                                       for op in LONG_BRANCHES[:4]])

group("comments and labels", [
    stmt("; a comment"), ("* a comment in column one",), ("; a comment in column one",),
    stmt("lda #1 ; comment after an operand"), stmt("nop ; comment after no operand"),
    stmt("db 1,2 ;3"), ("lbl", stmt("dw lbl")), ("lbl:", stmt("dw lbl")), ("lbl: nop",),
    ("lbl nop",), ("lbl: dw lbl",), ("lbl dw lbl ; comment",), ("_x1 dw _x1",),
    ("Lbl9: dw Lbl9+1",), ("lbl ; comment", stmt("db lbl>>8")), ("lower", "LOWER",
                                                                  stmt("dw lower,LOWER")),
    ("lbl: lda #1 ; comment",),
])

group("org, equ, set and =", [
    (stmt("org $1000+WORD-WORD"), stmt("db *>>8")), (stmt("db 1"), stmt("org $1001"),
                                                     stmt("db 2")),
    ("VAL equ 5*3", stmt("db VAL")), ("VAL: equ 7", stmt("db VAL")), ("VAL set 1",
                                                                      stmt("db VAL")),
    ("VAL set 1", "VAL set VAL+1", stmt("db VAL")), ("VAL = 7", stmt("db VAL")),
    ("VAL = 1", "VAL = VAL*3", stmt("db VAL")), ("VAL set 2", "VAL = VAL+1", stmt("db VAL")),
    ("VAL equ *", stmt("dw VAL")), ("VAL equ back+1", stmt("dw VAL")),
    # No equ of a name defined further down: as09 keeps the value pass 1 gave it (0).
])

group("data directives", [stmt(s) for s in [
    "db 1", "db 1,2,3", "db -1", "db 255", "db -128", "db BYTE,WORD>>8", "fcb 0", "dw 1",
    "dw WORD,fwd,back", "dw -1", "fcw 1,2", "fdb WORD", "fdb fwd-back", "dw 'ab','c'",
    "ds 3", "ds 0", "rmb 2", "ds BYTE/6", "rmb 1+1", "nop 3", "nop 1", "nop", "nop 0",
]] + [
    (stmt("ds 2"), stmt("db 1")), (stmt("rmb 1"), stmt("dw *")),
])

group("align", [
    (stmt("db 1"), stmt("align 4"), stmt("db 2")), (stmt("db 1"), stmt("align"), stmt("db 2")),
    (stmt("db 1,2,3"), stmt("align 2"), stmt("db 4")), (stmt("align 16"), stmt("db 5")),
    (stmt("db 1"), stmt("align 8"), stmt("dw *")), (stmt("db 1,2"), stmt("align"), stmt("db 3")),
])

group("segments", [
    (stmt("data"), stmt("org $1001"), stmt("db 1"), stmt("code"), stmt("db 2")),
    (stmt("bss"), stmt("org $3000"), "buf ds 4", stmt("code"), stmt("ldx #buf")),
    (stmt("bss"), stmt("org $3000"), "buf rmb 2", "buf2 ds 1", stmt("code"),
     stmt("dw buf,buf2")),
    (stmt("data"), stmt("org $1003"), "tab db 7", stmt("code"), stmt("ldb tab")),
    (stmt("db 1"), stmt("data"), stmt("org $1002"), stmt("dw *"), stmt("code"), stmt("db *&$FF")),
    (stmt("code"), stmt("db 9")), (stmt("data"), stmt("org $1000"), stmt("ds 2"),
                                   stmt("db 3")),
    (stmt("bss"), stmt("ds 4"), stmt("code"), stmt("dw *")),
])

group("conditionals", [
    (stmt("if 1"), stmt("db 1"), stmt("endif")),
    (stmt("if 0"), stmt("db 1"), stmt("endif"), stmt("db 2")),
    (stmt("if 1"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif")),
    (stmt("if 0"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif")),
    (stmt("if WORD=$1234"), stmt("db 1"), stmt("endif")),
    (stmt("if BYTE>20 || WORD&1"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif")),
    (stmt("if 1"), stmt("if 0"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif"),
     stmt("else"), stmt("db 3"), stmt("endif")),
    (stmt("if 0"), stmt("if 1"), stmt("db 1"), stmt("endif"), stmt("else"), stmt("db 3"),
     stmt("endif")),
    (stmt("if NOWHERE"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif")),
    (stmt("if NOWHERE != 1"), "NOWHERE equ 1", stmt("endif"), stmt("db NOWHERE")),
    (stmt("if !NOWHERE"), stmt("db 1"), stmt("endif")),
    ("VAL set 3", stmt("if VAL-3"), stmt("db 1"), stmt("else"), stmt("db 2"), stmt("endif")),
])

group("include, listing and end", [
    (stmt('include "frame_include.inc"'),), (stmt('include "frame_include.inc"'),
                                             stmt("db INC_VAL*2")),
    (stmt("list"), stmt("db 1")), (stmt("nolist"), stmt("db 2"), stmt("list")),
    (stmt("page"),), (stmt("page 10"), stmt("db 3")), (stmt('title "Demo"'), stmt("db 4")),
    (stmt("db 1"), stmt("end")), (stmt("db 2"), stmt("end back")),
    (stmt("db 3"), stmt("end"), stmt("db 4")),
    (stmt("direct -1"), stmt("lda $12")), (stmt("direct -1"), stmt("lda <$12")),
])

group("cmap", [
    (stmt('cmap "a","ABC"'), stmt('db "abcd"')), (stmt("cmap 0"), stmt('db "xy",1')),
    (stmt('cmap "0",0,1,2,3,4,5,6,7,8,9'), stmt('db "2026"')),
    (stmt('cmap "a","XY"'), stmt("cmap"), stmt('db "ab"')),
    (stmt('cmap "A",$41+$20'), stmt("db 'A','A'")),
    (stmt('cmap "a","B"'), stmt('fcc "aa"')), (stmt("cmap -1"), stmt('db "q"')),
    (stmt("cmap $20"), stmt("lda #'a'")),
])

group("struct", [
    (stmt("struct Obj"), stmt("db Obj_x"), stmt("db Obj_y"), stmt("dw Obj_ptr"),
     stmt("end struct"), stmt("db Obj,Obj_x,Obj_y,Obj_ptr")),
    # Each align starts off a boundary: as09 masks, and moves on by n from an offset that
    # is already aligned, where cartpatch stays.
    (stmt("struct Node,4"), stmt("dw N_next"), stmt("db N_type"), stmt("align"),
     stmt("label N_simple"), stmt("db N_extra"), stmt("align 8"), stmt("ds N_data,10"),
     stmt("end struct"), stmt("db Node,N_next,N_type,N_simple,N_data")),
    (stmt("struct Rec"), stmt("ds 3"), stmt("db R_a"), stmt("end struct"), stmt("db Rec,R_a")),
    (stmt("struct Pt"), stmt("db P_x"), stmt("db P_y"), stmt("end struct"),
     stmt("lda P_y,x"), stmt("ldb #Pt")),
    (stmt("struct Empty"), stmt("end struct"), stmt("db Empty")),
])


# The forms real sources use: NAME=expr in any spacing, hi and lo inside brackets and before an
# indexed offset, unknown and decimal escapes, character constants holding a comma, a
# semicolon or a blank, and cmap's strings taken as written.
group("as09 forms of real sources", [
    ("VAL=1", stmt("db VAL")), ("VAL =2", stmt("db VAL")), ("VAL= 3", stmt("db VAL")),
    ("VAL = BYTE*2+1", stmt("db VAL")), ("VAL:=5", stmt("db VAL")),
    ("VAL=1", "VAL=VAL+1", stmt("db VAL")),
] + [stmt(s) for s in [
    "ldd #(hi($20))*256+(lo(-$1c))", "lda #hi($1234)+1", "lda #lo(hi $1234)", "db (lo $1234)+1",
    "db ( hi WORD )", "lda hi $1234,x", "lda lo WORD,y", "lda HI $1234,x", "lsl [lo 20328,s]",
    "lda [ lo  $1234 , y ]", "lda [hi WORD]", "lda hi($1234)+1,x",
    'db "[\\]^"', 'db "\\q\\ \\N\\X41"', 'db "\\1\\12\\255\\256\\1234"', 'db "\\9x\\xg"',
    "dw '\\q'", 'fcc "a\\qb"',
    "adca ','*4", "lda >$1000-' ',x", "lda ' '+1,y", "lda ' ',x", "lda ',' , x", "lda ';',x",
    "lda [',']", "lda [';']", "lda [',',x]", "lda [' ',x]", "ldd #','*256+';'", "cmpa #','",
    "db ' ',';',','",
]] + [
    (stmt('cmap "A","\\e\\tx"'), stmt('db "ABCD"')), (stmt("cmap '<'"), stmt('db "ab"')),
    (stmt('cmap "a",\'\\\''), stmt('db "ab"')), (stmt("cmap 'a','\\x41'"), stmt('db "ab"')),
    (stmt('cmap "a","\\\\"'), stmt('db "ab"')), (stmt("cmap 'a'+1,1"), stmt('db "abc"')),
])

# cmap maps the strings of db and fcc only: fcb's strings, character constants in expressions
# and every value stay as written.
group("what cmap maps", [(stmt('cmap "c",83'), stmt(s)) for s in [
    "fcb 'c'", "db 'c'", 'fcb "c"', 'db "c"', 'fcc "c"', "fcc 'c'", "db 'c'+1", 'db "c"+0',
    "fcb 'c','c'", "db 'c','c'", 'db "cc",1', "dw 'c'", "lda #'c'", "ldd #'cc'",
]])

# A macro argument runs from comma to comma: blanks inside it stay.
MACRO2 = ("M macro", stmt("db \\2"), stmt("endm"))
group("macro arguments with blanks", [
    MACRO2 + (stmt("M 1,lo $5607,3"),), MACRO2 + (stmt("M 1,hi  $1234,3"),),
    MACRO2 + (stmt("M 1, 2 + 3 ,4"),), MACRO2 + (stmt('M 1,"a b",4'),),
    MACRO2 + (stmt("M 1,' ',4 ; c,d"),),
    ("M macro p,q", stmt("db q"), stmt("endm"), stmt("M 1,lo $5607")),
    ("M macro", stmt("lda \\1"), stmt("endm"), stmt("M hi $1234,x")),
])

# The optimiser, on by default: every kind of target for each kind of transfer. near ($0FC0) is
# known and in short reach, back ($0F00) known and out of it, fwd ($2000) forward and out of
# it, and "ahead" a forward label in reach. "direct $0F" puts back on the direct page,
# "direct $20" fwd.
AHEAD = ("ahead nop",)
OPTIMISED = []
for op in ["jmp", "lbra", "jsr", "lbsr"]:
    OPTIMISED += [
        (stmt(op + " near"),), (stmt(op + " back"),), (stmt("direct $0F"), stmt(op + " back")),
        (stmt("direct $0F"), stmt(op + " near")), (stmt(op + " ahead"),) + AHEAD,
        (stmt(op + " fwd"),), (stmt("direct $20"), stmt(op + " fwd")),
    ]
for op in ["lbeq", "lbne", "lbcc", "lbrn"]:
    OPTIMISED += [
        (stmt(op + " near"),), (stmt(op + " back"),), (stmt(op + " ahead"),) + AHEAD,
        (stmt(op + " fwd"),), (stmt("direct $0F"), stmt(op + " back")),
    ]
for op in ["bra", "bsr", "beq", "bhi", "brn"]:
    OPTIMISED += [
        (stmt(op + " near"),), (stmt(op + " back"),), (stmt("direct $0F"), stmt(op + " back")),
        (stmt(op + " ahead"),) + AHEAD,
    ]
OPTIMISED += [
    (stmt("direct $20"), stmt("bra fwd")), (stmt("direct $20"), stmt("bsr fwd")),
    (stmt("direct $0F"), stmt("lda back")), (stmt("direct $0F"), stmt("stx back+2")),
    (stmt("direct $0F"), stmt("lda >back")), (stmt("direct $20"), stmt("lda fwd")),
    (stmt("direct $0F"), stmt("lda <$0F12")), (stmt("direct $0F"), stmt("direct -1"),
                                               stmt("lda back")),
    (stmt("lda 0,x"),), (stmt("lda [0,y]"),), (stmt("leax 0,u"),), (stmt("lda <0,x"),),
    (stmt("jmp ,x"),), (stmt("jsr [back]"),), (stmt("jmp [near]"),),
]
group("optimiser on", OPTIMISED)

# noopt turns it off (as -n does) and a bare opt on again, each from its line: branches stay
# as written, nothing takes the direct form, a written 0,r keeps a 5-bit zero offset (and [0,r]
# an 8-bit one), while ,r and [,r] with no offset written keep the no-offset form.
group("optimiser off", [
    (stmt("noopt"), stmt("jmp near")), (stmt("noopt"), stmt("lbra near")),
    (stmt("noopt"), stmt("jsr near")), (stmt("noopt"), stmt("lbsr near")),
    (stmt("noopt"), stmt("lbeq near")), (stmt("noopt"), stmt("jmp ahead")) + AHEAD,
    (stmt("noopt"), stmt("bra near")), (stmt("noopt"), stmt("direct $0F"), stmt("lda back")),
    (stmt("noopt"), stmt("direct $0F"), stmt("jmp back")),
    (stmt("noopt"), stmt("lda 0,x")), (stmt("noopt"), stmt("lda [0,x]")),
    (stmt("noopt"), stmt("lda <back")), (stmt("noopt"), stmt("lda <<0,x")),
    (stmt("noopt"), stmt("tst ,x")), (stmt("noopt"), stmt("lda ,y")),
    (stmt("noopt"), stmt("ldd ,s")), (stmt("noopt"), stmt("leax ,u")),
    (stmt("noopt"), stmt("jsr [,u]")), (stmt("noopt"), stmt("lda [,x]")),
    (stmt("noopt"), stmt("stx [0,y]")), (stmt("noopt"), stmt("lda 0,x"), stmt("lda ,x")),
    (stmt("noopt"), stmt("jmp near"), stmt("opt"), stmt("jmp near")),
    (stmt("noopt"), stmt("direct $0F"), stmt("lda back"), stmt("opt"), stmt("lda back")),
])


def main():
    for title, rows in GROUPS:
        print("# " + title)
        for row in rows:
            print(row)


if __name__ == "__main__":
    main()
