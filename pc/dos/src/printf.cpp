// printf and sprintf: fixed texts without the conversions, and with them.
#include <cstdio>

#include "format.h"
#include "standard_output.h"

namespace pc::dos {

int printText(const char* text) {
    int count = 0;
    for (; *text != '\0'; ++text, ++count) {
        // Skips the first of two percent signs, so "100%%" puts "100%" and counts 4; a single one
        // is put as it stands.
        if (text[0] == '%' && text[1] == '%') ++text;
        put(*text);
    }
    return finish(count);
}

int printFormatted(const char* format, ...) {
    __builtin_va_list arguments;
    __builtin_va_start(arguments, format);
    FormatOutput out{nullptr, 0};
    formatTo(out, format, arguments);
    __builtin_va_end(arguments);
    return finish(out.count);
}

}  // namespace pc::dos

int sprintf(char* buffer, const char* format, ...) {
    __builtin_va_list arguments;
    __builtin_va_start(arguments, format);
    // formatTo moves out.buffer along, leaving it where the terminator goes; buffer must hold one
    // byte more than the count returned.
    pc::dos::FormatOutput out{buffer, 0};
    pc::dos::formatTo(out, format, arguments);
    __builtin_va_end(arguments);
    *out.buffer = '\0';
    return out.count;
}
