// What the keep-list window shows of the stored entries: one line per entry,
// its kind, a tab, then the path or Key\Name, folders first, then files,
// then registry values, each group in the order of its paths.
#pragma once

#include <string>
#include <vector>

#include "cleaning/KeepList.h"

// "Folder", "File" or "Value".
const wchar_t* KeepKindWord(KeepKind kind);
// The kind word, a tab and what is kept.
std::wstring KeepListLine(const KeepEntry& entry);
// A stored value no analysis can use: "not used: ", what is stored, and why
// in brackets.
std::wstring UnusedKeepListLine(const std::wstring& name, const std::wstring& why);
// The entries in the order the window lists them: by kind (folders, files,
// values), then by path without regard to case; stable for equal paths.
std::vector<KeepEntry> KeepListOrder(std::vector<KeepEntry> entries);
