#include "win32/KnownFolders.h"

#include <windows.h>
// The folder ids are defined here rather than taken from a GUID library.
#include <initguid.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "win32/LaterSystemCalls.h"

namespace win32 {

std::wstring ModuleFilePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A full buffer may hold a cut path: try again with a larger one.
        if (length < buffer.size()) return buffer.substr(0, length);
        if (buffer.size() >= 32768) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring ShellFolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return std::wstring();
    return buffer;
}

namespace {

// Windows XP has no known folders; its shell folders name the same places.
std::vector<std::wstring> UserContentFoldersOfXp() {
    std::vector<std::wstring> paths;
    for (int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO,
                      CSIDL_FAVORITES, CSIDL_TEMPLATES, CSIDL_COMMON_DOCUMENTS, CSIDL_COMMON_DESKTOPDIRECTORY,
                      CSIDL_COMMON_MUSIC, CSIDL_COMMON_PICTURES, CSIDL_COMMON_VIDEO, CSIDL_COMMON_TEMPLATES}) {
        std::wstring path = ShellFolderPath(csidl);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

std::vector<std::wstring> UserContentFolders() {
    static const KNOWNFOLDERID* const kFolders[] = {
        &FOLDERID_Documents,       &FOLDERID_Desktop,         &FOLDERID_Pictures,
        &FOLDERID_Music,           &FOLDERID_Videos,          &FOLDERID_Downloads,
        &FOLDERID_Favorites,       &FOLDERID_Links,           &FOLDERID_Contacts,
        &FOLDERID_SavedSearches,   &FOLDERID_SavedGames,      &FOLDERID_Objects3D,
        &FOLDERID_SkyDrive,        &FOLDERID_Templates,       &FOLDERID_Public,
        &FOLDERID_PublicDesktop,   &FOLDERID_PublicDocuments, &FOLDERID_PublicDownloads,
        &FOLDERID_PublicMusic,     &FOLDERID_PublicPictures,  &FOLDERID_PublicVideos,
    };
    std::vector<std::wstring> paths;
    for (const KNOWNFOLDERID* id : kFolders) {
        PWSTR path = nullptr;
        // The path is handed over even when the call fails, and must be freed either way.
        const HRESULT result = KnownFolderPath(*id, kKnownFolderDontVerify, &path);
        if (result == E_NOTIMPL) return UserContentFoldersOfXp();
        if (SUCCEEDED(result) && path && *path) paths.emplace_back(path);
        CoTaskMemFree(path);
    }
    return paths;
}

std::wstring LocalAppDataPath(const std::wstring& relative) {
    std::wstring local = ShellFolderPath(CSIDL_LOCAL_APPDATA);
    if (local.empty()) return {};
    if (local.back() == L'\\') local.pop_back();
    return local + L"\\" + relative;
}

}  // namespace win32
