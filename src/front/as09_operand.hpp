// front/as09_operand.hpp: an as09-syntax operand made ready for the operand readers: the comment
// cut off, and the blanks that as09 allows around operators and punctuation taken out.
#pragma once

// Rewrites the NUL-terminated operand in place. Text in quotes stays as written (a backslash
// escapes the next character there); a ';' outside quotes begins the comment, which goes with
// the blanks before it. A run of blanks goes where an operator or punctuation stands on either
// side of it ("lda 5 , x" is "lda 5,x"); elsewhere it stays as one blank, which no operand
// reader steps over ("db 1 2" stays an error, "hi $1234" keeps its blank).
void tidy_as09_operand(char* operand);
