/*
 * Looks up the message words for a number fault in a table.
 */
#include "settings/whole_number.h"

namespace pc {

NumberFaultWords describe(NumberFault fault) {
    // In the order of NumberFault.
    static constexpr NumberFaultWords kWords[] = {
        {"", false, ""},
        {"is empty", false, ""},
        {"is not a whole number", false, ""},
        {"is negative", false, ""},
        {"has a sign; write the digits alone", false, ""},
        {"has characters after the number", false, ""},
        {"is too large (the most is ", true, ")"},
        {"is below ", true, ", the least allowed"},
    };
    // The enum value is the row index: tooLarge is 6 and picks the seventh row. A new fault needs
    // its row at the same position.
    return kWords[static_cast<uint8_t>(fault)];
}

}  // namespace pc
