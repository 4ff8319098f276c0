// The seven cleaning categories, numbered from 1, and the rules of the mask
// that switches them on and off (one character per category).
#pragma once

#include <string>
#include <string_view>

// How many cleaning categories there are, numbered from 1; the mask holds one
// character for each.
constexpr int kCategoryCount = 7;

// The category whose items are registry values rather than files.
constexpr int kRegistryCategory = 7;

// The files in temporary folders: the one category whose removal also takes
// the sub-folders it leaves empty.
constexpr int kTempFilesCategory = 1;

// The mask in use: the stored text when it has exactly kCategoryCount
// characters, otherwise every category enabled.
std::wstring NormalizeMask(std::wstring_view stored);

// Whether category (1 to 7) is enabled by the mask: only '1' enables it.
bool CategoryEnabled(std::wstring_view mask, int category);
// Whether category (1 to 7) is switched off by the mask: only '0' does that,
// so a character that is neither leaves the category usable but not cleaned.
bool CategoryDisabled(std::wstring_view mask, int category);

namespace categories {

// The caption that labels category 1 to 7 everywhere (windows and the
// cleaning log); anything else gives the empty string.
std::wstring Caption(int category);

}  // namespace categories
