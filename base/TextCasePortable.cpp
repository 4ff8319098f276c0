/*
 * Folds each unit by itself through towupper, so the result follows the C library's current
 * locale.
 */
#include "base/TextCase.h"

#include <cwctype>

namespace base::platform {

void UpperCaseUnits(wchar_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) units[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(units[i])));
}

}  // namespace base::platform
