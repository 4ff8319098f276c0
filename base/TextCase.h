// The case fold of base/Text.h beyond ASCII, which the Windows program takes
// from the system: defined by win32/TextCase.cpp in the Windows build and by
// base/TextCasePortable.cpp (the C library's rules) in the native one, so
// that base/ itself holds no Windows header.
#pragma once

#include <cstddef>

namespace base::platform {

// Upper-cases each UTF-16 unit in place, one unit for one.
void UpperCaseUnits(wchar_t* units, std::size_t count);

}  // namespace base::platform
