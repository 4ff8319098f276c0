// The system calls behind the file look-ups, as one struct that tests can
// fill with calls of their own (a folder that refuses to be read, a drive
// that is not ready), each with the signature of the call it stands for.
#pragma once

#include <windows.h>

struct FileSystemCalls {
    decltype(&GetFileAttributesW) attributes;
    decltype(&FindFirstFileW) findFirst;  // its handle is closed with FindClose
    decltype(&FindNextFileW) findNext;
    decltype(&CreateFileW) open;
};
