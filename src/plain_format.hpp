// plain_format.hpp: a printf for the few conversions traces and reports use, without the
// weight of the C library's; the debug trace writes millions of short lines through it.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats fmt with args into out, at most room bytes and no NUL, exactly as vsnprintf would
// for %d %i %u %x %X %c %s and %%, with the '-' and '0' flags, a width, and for %s a precision
// (digits or '*'). Returns the length written, or -1 when fmt holds anything else or the
// text needs more than room bytes; args is then partly read, and the caller formats again
// from a copy.
int format_plain(char* out, std::size_t room, const char* fmt, va_list args);
