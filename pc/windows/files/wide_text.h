// Text between the program's UTF-8 and the UTF-16 of Windows' own calls.
#pragma once

#include <string>
#include <string_view>

namespace pc {

std::wstring wideText(std::string_view utf8);
std::string narrowText(std::wstring_view utf16);

}  // namespace pc
