// Which paths a per-pass folder listing may answer for: plain absolute paths
// whose last part can only ever match a listed name spelled the same way.
#pragma once

#include <optional>
#include <string_view>

struct FolderAndName {
    std::wstring_view Folder;  // up to and including the last backslash
    std::wstring_view Name;
};

// The folder and name of a path of the form X:\part\...\name, or nothing when
// the system's own look-up could find a file that the folder's listing does
// not name: relative, device or network paths, "." and ".." parts, parts
// ending in a dot or blank (the system drops those), wildcards and other
// characters a name cannot hold, a possible short name (with "~"), names
// with "$" (hidden system files of a volume), device names such as NUL or
// COM1, and paths of MAX_PATH characters or more.
std::optional<FolderAndName> CacheablePath(std::wstring_view path);
