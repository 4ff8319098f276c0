// The folders the system names for this program and this user: the one place
// that asks for the running executable's path and for shell folders.
#pragma once

#include <string>
#include <vector>

namespace win32 {

// Full path of the running executable, as GetModuleFileNameW gives it, at
// any length; empty when it cannot be read.
std::wstring ModuleFilePath();

// The shell folder of a CSIDL value as it is now; empty when the system has none.
std::wstring ShellFolderPath(int csidl);

// The user's own and the public known folders that hold documents and media
// (pictures, music, videos, downloads, favorites, ..., OneDrive), each as the
// system names it now; a folder this system does not define is left out.
std::vector<std::wstring> UserContentFolders();

// The relative path below the user's local application data folder; empty
// when that folder is unknown.
std::wstring LocalAppDataPath(const std::wstring& relative);

}  // namespace win32
