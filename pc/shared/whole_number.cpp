/*
 * Chooses the message words for a number fault with a switch, so the order of the enum does not
 * matter here.
 */
#include "whole_number.h"

namespace pc {

NumberFaultWords describe(NumberFault fault) {
    switch (fault) {
        case NumberFault::none:
            return {"", false, ""};
        case NumberFault::empty:
            return {"is empty", false, ""};
        case NumberFault::notANumber:
            return {"is not a whole number", false, ""};
        case NumberFault::negative:
            return {"is negative", false, ""};
        case NumberFault::hasSign:
            return {"has a sign; write the digits alone", false, ""};
        case NumberFault::trailingCharacters:
            return {"has characters after the number", false, ""};
        case NumberFault::tooLarge:
            return {"is too large (the most is ", true, ")"};
        // The limit goes between the two texts: a minimum of 1 reads "is below 1, the least
        // allowed".
        case NumberFault::tooSmall:
            return {"is below ", true, ", the least allowed"};
    }
    // Reached only by a value that is no enumerator; having no default case lets compilers warn
    // about one left out.
    return {"is not a whole number", false, ""};
}

}  // namespace pc
