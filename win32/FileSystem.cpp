#include "win32/FileSystem.h"

#include <windows.h>

#include "win32/Handles.h"

namespace {

bool OpensAsFolder(const std::wstring& path) {
    win32::FileHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(handle);
}

bool OpensForReading(const std::wstring& path) {
    win32::FileHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle || GetLastError() == ERROR_SHARING_VIOLATION;
}

// A locked or shared file can refuse its attributes but still be listed.
bool ListedAsFile(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    win32::FindHandle find(FindFirstFileW(path.c_str(), &data));
    return find && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool DirectoryExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_NOT_READY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return false;
        default:
            return true;  // access denied and the like: it is there
        }
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return OpensAsFolder(path);
    return true;
}

bool FileExists(const std::wstring& path) { return LookUpFile(path) == FileLookup::Present; }

FileLookup LookUpFile(const std::wstring& path) {
    if (path.empty()) return FileLookup::Absent;
    const auto present = [](bool yes) { return yes ? FileLookup::Present : FileLookup::Absent; };
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) return FileLookup::FolderMissing;
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_NAME) return FileLookup::Absent;
        return present(ListedAsFile(path));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileLookup::Absent;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return present(OpensForReading(path));
    return FileLookup::Present;
}

bool MakeFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
    return DirectoryExists(path);
}

std::vector<std::wstring> FileNamesIn(const std::wstring& dir, const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    win32::FindHandle find(FindFirstFileW((dir + L"\\" + pattern).c_str(), &data));
    if (!find) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    return names;
}
