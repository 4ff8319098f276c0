// Small text helpers shared by every unit. Pure: beyond ASCII, UpperCase and
// SameText follow the platform's case rules (base/TextCase.h), which on
// Windows are the system's: the invariant mapping for UpperCase, the user's
// locale for SameText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Removes leading and trailing characters whose code is 32 or less.
std::wstring Trim(std::wstring_view text);

// Upper-cases the ASCII letters a to z only; every other character stays.
std::wstring UpperAscii(std::wstring_view text);

// Every letter upper-cased, for comparing names as the file system and the
// registry do (without regard to case, whatever the user's language).
std::wstring UpperCase(std::wstring_view text);

// Case-insensitive equality, as the string list's look-up compares.
bool SameText(std::wstring_view a, std::wstring_view b);

// Appends a backslash unless the text already ends with one.
std::wstring IncludeTrailingBackslash(std::wstring_view text);
// The path without its trailing separators ("\\" or "/"), where that still
// names the same entry: a drive's root ("C:\\", "\\\\?\\C:\\") and a text of
// separators only are kept as they are.
std::wstring WithoutTrailingSeparator(std::wstring_view path);

// The bytes of a text file of these lines, every one ended by carriage
// return and line feed, in UTF-16 little endian with a byte-order mark: the
// registry scripts and their backups. Each wchar_t is one UTF-16 unit.
std::string Utf16LeTextFile(const std::vector<std::wstring>& lines);

}  // namespace base
