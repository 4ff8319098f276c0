// Small text helpers shared by every unit. Pure: the one fold taken from the
// system (PathKey's beyond ASCII) comes through base/TextCase.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Removes leading and trailing characters whose code is 32 or less.
std::wstring Trim(std::wstring_view text);

// Upper-cases the ASCII letters a to z only; every other character stays.
std::wstring UpperAscii(std::wstring_view text);

// A path, file name or registry key and value name as Windows compares
// them: ordinally, without regard to case, each UTF-16 unit upper-cased by
// the system's own table, one unit for one. No language takes part (i is I
// in Turkish too, and the dotless i matches nothing but itself), nothing
// expands (sharp s is not SS) and nothing is ignored. Every comparison of
// such names and every key of a set of them is this one.
std::wstring PathKey(std::wstring_view name);
bool SamePath(std::wstring_view a, std::wstring_view b);

// Appends a backslash unless the text already ends with one.
std::wstring IncludeTrailingBackslash(std::wstring_view text);
// The path without its trailing separators ("\\" or "/"), where that still
// names the same entry: a drive's root ("C:\\", "\\\\?\\C:\\") and a text of
// separators only are kept as they are.
std::wstring WithoutTrailingSeparator(std::wstring_view path);

}  // namespace base
