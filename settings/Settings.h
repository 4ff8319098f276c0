// Rules of the persisted settings that need no registry access.
#pragma once

#include <string>
#include <string_view>

#include "cleaning/Categories.h"

// The executable path in double quotes, so that a path with blanks names one
// program only when the system runs the entry.
std::wstring QuoteCommandPath(std::wstring_view path);
