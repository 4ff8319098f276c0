// System calls that Windows XP does not have, looked up when first used, so
// that the program's own code imports nothing XP lacks. Each says what it does
// without one. (The MinGW build's threads runtime, winpthreads, imports
// GetTickCount64 by itself; the link gives it win32/TickCount64.cpp instead.)
// The build declares only what XP has (_WIN32_WINNT 0x0501), so a later call
// made directly does not compile: it belongs here.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace win32 {

// The path the system resolves an open handle to ("\\?\C:\..."); empty when
// it cannot tell (GetLastError says why: ERROR_CALL_NOT_IMPLEMENTED on XP).
std::wstring FinalPathOf(HANDLE handle);

// Marks an open file for deletion when its last handle closes:
// SetFileInformationByHandle, or ntdll's NtSetInformationFile where that is missing.
bool MarkForDeletion(HANDLE handle);

// KF_FLAG_DONT_VERIFY, which the headers declare only for Vista and later.
inline constexpr DWORD kKnownFolderDontVerify = 0x00004000;

// SHGetKnownFolderPath into path (freed with CoTaskMemFree); E_NOTIMPL where
// the system has no known folders.
HRESULT KnownFolderPath(const KNOWNFOLDERID& id, DWORD flags, PWSTR* path);

}  // namespace win32
