// printf's conversions: %d %i %u %x %X %c %s %%, a width, the flags '-' and '0', the length 'l'
// (long is 32 bits here, as int is). Anything else after a '%' is written out as it stands.
#include "format.h"

#include <cstdint>
#include <cstring>

#include "standard_output.h"

namespace pc::dos {
namespace {

// A width is kept below this, so that no format can overflow it.
constexpr uint32_t kWidestField = 100000;

void emit(FormatOutput& out, char c) {
    if (out.buffer != nullptr) {
        *out.buffer++ = c;
    } else {
        put(c);
    }
    ++out.count;
}

void emitRun(FormatOutput& out, char c, uint32_t count) {
    for (; count != 0; --count)
        emit(out, c);
}

// value in base 10 or 16, written backwards from end; returns where the digits start.
char* digitsOf(uint32_t value, uint32_t base, bool upperCase, char* end) {
    do {
        const auto digit = static_cast<char>(value % base);
        *--end = static_cast<char>(digit < 10 ? '0' + digit : (upperCase ? 'A' : 'a') + digit - 10);
        value /= base;
    } while (value != 0);
    return end;
}

}  // namespace

void formatTo(FormatOutput& out, const char* format, __builtin_va_list arguments) {
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            emit(out, *f);
            continue;
        }
        const char* start = f++;
        bool left = false;
        bool zeros = false;
        for (;; ++f) {
            if (*f == '-') {
                left = true;
            } else if (*f == '0') {
                zeros = true;
            } else {
                break;
            }
        }
        uint32_t width = 0;
        for (; *f >= '0' && *f <= '9'; ++f) {
            if (width < kWidestField) width = width * 10 + static_cast<uint32_t>(*f - '0');
        }
        if (*f == 'l') ++f;
        char digits[11];  // 4294967295, or one character
        char* end = digits + sizeof digits;
        const char* text = nullptr;  // the field is text ... end, after the sign
        bool negative = false;
        switch (*f) {
            case 'd':
            case 'i': {
                const int32_t value = __builtin_va_arg(arguments, int32_t);
                negative = value < 0;
                const uint32_t magnitude = static_cast<uint32_t>(value);
                text = digitsOf(negative ? 0u - magnitude : magnitude, 10, false, end);
                break;
            }
            case 'u':
                text = digitsOf(__builtin_va_arg(arguments, uint32_t), 10, false, end);
                break;
            case 'x':
            case 'X':
                text = digitsOf(__builtin_va_arg(arguments, uint32_t), 16, *f == 'X', end);
                break;
            case 'c':
                digits[0] = static_cast<char>(__builtin_va_arg(arguments, int));
                text = digits;
                end = digits + 1;
                zeros = false;
                break;
            case 's':
                text = __builtin_va_arg(arguments, const char*);
                if (text == nullptr) text = "(null)";
                end = const_cast<char*>(text) + strlen(text);
                zeros = false;
                break;
            case '%':
                emit(out, '%');
                continue;
            default:  // not a conversion: the characters from the '%' as they are
                for (; start != f; ++start)
                    emit(out, *start);
                if (*f == '\0') return;
                emit(out, *f);
                continue;
        }
        const uint32_t length = static_cast<uint32_t>(end - text) + (negative ? 1 : 0);
        const uint32_t padding = width > length ? width - length : 0;
        if (!left && !zeros) emitRun(out, ' ', padding);
        if (negative) emit(out, '-');
        if (!left && zeros) emitRun(out, '0', padding);
        for (; text != end; ++text)
            emit(out, *text);
        if (left) emitRun(out, ' ', padding);
    }
}

}  // namespace pc::dos
