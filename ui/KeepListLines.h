// What the keep-list window shows of the stored entries: one line per entry,
// its kind, a tab, then the path or Key\Name, folders first, then files,
// then registry values, each group in the order of its paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cleaning/KeepList.h"
#include "cleaning/locations/Locations.h"

// "Folder", "File" or "Value".
const wchar_t* KeepKindWord(KeepKind kind);
// The kind word, a tab and what is kept. A folder entry that keeps a whole
// place a category cleans says so after its path, as the user may not see
// it from the path alone: "(keeps all of Temp: nothing in it is cleaned)".
std::wstring KeepListLine(const KeepEntry& entry, const std::vector<std::wstring>& cleanedPlaces = {});

// Every folder a file category cleans, as the locations give them.
std::vector<std::wstring> CleanedPlaces(const Locations& where);
// The folder is one of the cleaned places or lies above one: keeping it
// keeps everything a category would clean there. Asked of the keep list
// itself, so that the folder is read as an entry of it would be (without
// regard to case, separators, trailing dots and spaces, short names expanded
// when expand is given) and each place as a scan of it is.
bool KeepsAWholePlace(std::wstring_view folder, const std::vector<std::wstring>& cleanedPlaces,
                      const LongPathExpander& expand = nullptr);
// The folder that "Always keep folder" offers for a file: the file's own
// folder, or nothing when keeping that folder would keep a whole place (a
// file lying directly in a location, say, or in a folder that is another
// location spelled otherwise).
std::optional<std::wstring> FolderToOfferKeeping(std::wstring_view file, const std::vector<std::wstring>& cleanedPlaces,
                                                 const LongPathExpander& expand = nullptr);
// The last part of a folder's path: "project" of C:\Temp\project.
std::wstring FolderName(std::wstring_view folder);
// The menu item that keeps a folder, naming it: Always keep folder "project".
std::wstring KeepFolderMenuText(std::wstring_view folder);
// A stored value no analysis can use: "not used: ", what is stored, and why
// in brackets.
std::wstring UnusedKeepListLine(const std::wstring& name, const std::wstring& why);
// The entries in the order the window lists them: by kind (folders, files,
// values), then by path without regard to case; stable for equal paths.
std::vector<KeepEntry> KeepListOrder(std::vector<KeepEntry> entries);
