// The case rules of base/Text.h beyond ASCII, which the Windows program
// takes from the system: defined by win32/TextCase.cpp in the Windows build
// and by base/TextCasePortable.cpp (the C library's rules) in the native one,
// so that base/ itself holds no Windows header.
#pragma once

#include <string>
#include <string_view>

namespace base::platform {

// Every letter of a text that holds a character beyond ASCII upper-cased.
std::wstring UpperCaseBeyondAscii(std::wstring_view text);

// Case-insensitive equality.
bool SameText(std::wstring_view a, std::wstring_view b);

}  // namespace base::platform
