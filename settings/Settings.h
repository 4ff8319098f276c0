// Rules of the persisted settings that need no registry access.
#pragma once

#include <string>
#include <string_view>

// How many cleaning categories there are, numbered from 1; the mask holds one
// character for each.
constexpr int kCategoryCount = 7;

// The mask in use: the stored text when it has exactly kCategoryCount
// characters, otherwise every category enabled.
std::wstring NormalizeMask(std::wstring_view stored);

// Whether category (1 to 7) is enabled by the mask: only '1' enables it.
bool CategoryEnabled(std::wstring_view mask, int category);
// Whether category (1 to 7) is switched off by the mask: only '0' does that,
// so a character that is neither leaves the category usable but not cleaned.
bool CategoryDisabled(std::wstring_view mask, int category);

// The executable path in double quotes, so that a path with blanks names one
// program only when the system runs the entry.
std::wstring QuoteCommandPath(std::wstring_view path);
