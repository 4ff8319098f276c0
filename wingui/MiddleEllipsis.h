// A path shortened in its middle to fit a width, so that both its drive and
// first folders and its last folders with the file's name stay in view:
// "C:\users\me\…\cache\chunk10". Pure: the width of a text comes from the
// caller.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wingui {

inline constexpr wchar_t kEllipsis = L'\x2026';

// The text whole when width(text) is at most room. Otherwise its beginning
// up to a backslash, an ellipsis, and its end from a backslash on: whole
// folder names, as many as fit, the last ones before the first, the file's
// name always. When not even the first part and the name fit, characters
// are dropped from the middle, more from the beginning than from the end;
// at worst the ellipsis alone.
std::wstring ShortenInMiddle(std::wstring_view text, int room, const std::function<int(std::wstring_view)>& width);

}  // namespace wingui
