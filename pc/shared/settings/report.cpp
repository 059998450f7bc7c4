/*
 * Writes problem lines to standard error and escapes a setting's text so that it cannot break such
 * a line.
 */
#include "settings/report.h"

#include <cstdio>

namespace pc {

void reportProblem(const std::string& message) {
    std::fprintf(stderr, "vgafx: %s\n", message.c_str());
}

std::string quotedValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, because a negative char shifted right would index before kHex; byte 0xE9
        // becomes \xe9.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return out + "\"";
}

}  // namespace pc
