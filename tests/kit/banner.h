// The demo's closing banner as the tests expect it, from banner.txt beside this header (the
// Python tests read the same file).
#pragma once

#include <string>

#include "kit/files.h"

namespace kit {

inline const std::string& banner() {
    static const std::string text = readText(VGAFX_TEST_BANNER_FILE);
    return text;
}

}  // namespace kit
