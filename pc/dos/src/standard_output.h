// Standard output, as printf, puts and putchar write it: the characters of one call gathered in
// a buffer, each "\n" as CR LF so that redirected output is a DOS text file, and written through
// INT 21h AH=40h when the buffer is full and when the call ends.
#pragma once

namespace pc::dos {

// Puts one character of the call.
void put(char c);

// Ends a call that put count characters: writes what is left, and returns count, or -1 when DOS
// reported an error or a short write (a full disk) during the call.
int finish(int count);

}  // namespace pc::dos
