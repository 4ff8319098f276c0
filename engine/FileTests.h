// Existence tests for folders and files, with the error rules the engine
// relies on (an unreadable entry can still count as present).
#pragma once

#include <string>

bool DirectoryExists(const std::wstring& path);
bool FileExists(const std::wstring& path);
