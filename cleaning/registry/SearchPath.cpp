#include "cleaning/registry/SearchPath.h"

#include "cleaning/registry/FileCheckPass.h"
#include "win32/FsRedirection.h"

FileLookup LookUpOnPath(const std::wstring& path, const Locations& where, FileCheckPass& pass) {
    const win32::FsRedirectionOff nativeView(where.Wow64Mode);
    // Only a view really switched off is the native one: where the system
    // refused, the answer is the redirected folder's and is cached as such.
    const FileView view = nativeView.Off() ? FileView::Native : FileView::AsSeen;
    FileLookup found = pass.LookUp(path, view);
    bool unknown = found == FileLookup::Unknown;
    if (found != FileLookup::Present && where.SearchDirs.Count() > 0) {
        std::wstring name = path;
        if (path.find(L'\\') != std::wstring::npos) name = path.substr(path.find_last_of(L"\\:") + 1);
        for (const auto& dir : where.SearchDirs.Items()) {
            found = pass.LookUp(dir + name, view);
            if (found == FileLookup::Present) break;
            unknown = unknown || found == FileLookup::Unknown;
        }
    }
    if (found == FileLookup::Present) return found;
    return unknown ? FileLookup::Unknown : FileLookup::Absent;
}
