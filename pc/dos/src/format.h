// The conversions of printf and sprintf, for both.
#pragma once

namespace pc::dos {

// Where the characters go: into buffer, which moves on, or to standard output when buffer is
// null; count is how many went.
struct FormatOutput {
    char* buffer;
    int count;
};

// Writes format with its conversions, taking their values from arguments.
void formatTo(FormatOutput& out, const char* format, __builtin_va_list arguments);

}  // namespace pc::dos
