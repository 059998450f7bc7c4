// How the PC reports a problem of its surroundings: one line on standard error, the setting's
// text quoted so that the line stays one line. The program's own output is left alone.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// Writes one line "vgafx: <message>" to standard error.
void reportProblem(const std::string& message);

// The same line for news that is no problem (where a screenshot taken by hand went).
inline void reportNote(const std::string& message) {
    reportProblem(message);
}

// The text of a setting as it appears in a message: quoted, with control characters and other
// bytes that are not printable ASCII escaped, so that the message stays on one line.
std::string quotedValue(std::string_view text);

}  // namespace pc
