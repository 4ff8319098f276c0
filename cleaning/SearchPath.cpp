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

bool FileExistsOnPath(const std::wstring& path, const Locations& where, FileCheckPass* pass) {
    const FileView view = SetFsRedirection(where, true) ? FileView::Native : FileView::AsSeen;
    bool found = CheckFileExists(path, view, pass);
    if (!found && where.SearchDirs.Count() > 0) {
        std::wstring name = path;
        if (path.find(L'\\') != std::wstring::npos) name = path.substr(path.find_last_of(L"\\:") + 1);
        for (const auto& dir : where.SearchDirs.Items()) {
            found = CheckFileExists(dir + name, view, pass);
            if (found) break;
        }
    }
    SetFsRedirection(where, false);
    return found;
}
