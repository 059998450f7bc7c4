// The program's name and the environment's names from the C library's own globals, which glibc
// and the web page's C library both have. A PC whose C library has neither (Windows) implements
// these two platform.h functions itself instead of compiling this file.
#include <unistd.h>

#include <cerrno>

#include "platform.h"

namespace pc {

std::string_view startedName() {
    return program_invocation_short_name;
}

std::vector<std::string_view> environmentNames() {
    std::vector<std::string_view> names;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        names.push_back(text.substr(0, text.find('=')));
    }
    return names;
}

}  // namespace pc
