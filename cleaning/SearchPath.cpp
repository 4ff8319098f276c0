/*
 * Looks a file up at its own path first and then, by bare name, in each search folder until one
 * has it. Redirection is switched off around the look-ups, and whether that call was made picks
 * the view handed to the pass. FileExistsOnPath reduces the three-way answer to a bool, so Unknown
 * counts as not existing there.
 */
#include "cleaning/SearchPath.h"

#include <windows.h>

#include "cleaning/FileCheckPass.h"

bool SetFsRedirection(const Locations& where, bool disable) {
    if (!where.Wow64Mode) return false;
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return false;
    if (disable) {
        using Disable = BOOL(WINAPI*)(PVOID*);
        auto call = reinterpret_cast<Disable>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64DisableWow64FsRedirection")));
        if (!call) return false;
        PVOID previous = nullptr;  // the state it returns is not kept
        call(&previous);
        return true;
    }
    using Enable = BOOLEAN(WINAPI*)(BOOLEAN);
    auto call =
        reinterpret_cast<Enable>(reinterpret_cast<void*>(GetProcAddress(kernel, "Wow64EnableWow64FsRedirection")));
    if (!call) return false;
    call(TRUE);
    return true;
}

FileLookup LookUpOnPath(const std::wstring& path, const Locations& where, FileCheckPass& pass) {
    const FileView view = SetFsRedirection(where, true) ? FileView::Native : FileView::AsSeen;
    FileLookup found = pass.LookUp(path, view);
    bool unknown = found == FileLookup::Unknown;
    if (found != FileLookup::Present && where.SearchDirs.Count() > 0) {
        std::wstring name = path;
        // "C:\Tools\app.exe" is searched as "app.exe"; the folders are joined to it as they stand,
        // so each must end with a backslash.
        if (path.find(L'\\') != std::wstring::npos) name = path.substr(path.find_last_of(L"\\:") + 1);
        for (const auto& dir : where.SearchDirs.Items()) {
            found = pass.LookUp(dir + name, view);
            if (found == FileLookup::Present) break;
            // One folder that gave no answer is remembered: Absent, Unknown, Absent ends as
            // Unknown, not Absent.
            unknown = unknown || found == FileLookup::Unknown;
        }
    }
    // Redirection is a per-thread state, so it is restored before returning.
    SetFsRedirection(where, false);
    if (found == FileLookup::Present) return found;
    return unknown ? FileLookup::Unknown : FileLookup::Absent;
}

bool FileExistsOnPath(const std::wstring& path, const Locations& where, FileCheckPass* pass) {
    if (pass) return LookUpOnPath(path, where, *pass) == FileLookup::Present;
    FileCheckPass once;
    return LookUpOnPath(path, where, once) == FileLookup::Present;
}
