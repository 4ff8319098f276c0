#include "win32/FileSystem.h"

#include <windows.h>

#include <string_view>

#include "win32/FileSystemCalls.h"
#include "win32/Handles.h"

namespace {

const FileSystemCalls kSystemCalls{&GetFileAttributesW, &FindFirstFileW, &FindNextFileW, &CreateFileW};

bool IsAbsentError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Characters that no file or folder name can hold, after a leading drive
// ("C:" or "C:\"); device and \\?\ paths are left to the system.
bool NamesNoFile(std::wstring_view path) {
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') return false;
    if (path.size() >= 2 && path[1] == L':') path.remove_prefix(2);
    for (wchar_t c : path)
        if (c < 0x20 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos) return true;
    return false;
}

bool OpensAsFolder(const std::wstring& path) {
    win32::FileHandle handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(handle);
}

// A link counts only when it can be opened for reading, or is open
// elsewhere without sharing.
FileLookup LinkOpensForReading(const std::wstring& path, const FileSystemCalls& calls) {
    win32::FileHandle handle(
        calls.open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle) return FileLookup::Present;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return FileLookup::Present;
    return IsAbsentError(error) ? FileLookup::Absent : FileLookup::Unknown;  // a dangling link is absent
}

// A locked or shared file can refuse its attributes but still be listed;
// what is not listed is still not known to be absent.
FileLookup ListedAsFile(const std::wstring& path, const FileSystemCalls& calls) {
    WIN32_FIND_DATAW data;
    win32::FindHandle find(calls.findFirst(path.c_str(), &data));
    return find && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileLookup::Present : FileLookup::Unknown;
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

const FileSystemCalls& SystemFileCalls() { return kSystemCalls; }

FileLookup LookUpFile(const std::wstring& path) { return LookUpFile(path, kSystemCalls); }

FileLookup LookUpFile(const std::wstring& path, const FileSystemCalls& calls) {
    if (path.empty() || NamesNoFile(path)) return FileLookup::Absent;
    const DWORD attributes = calls.attributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) return FileLookup::FolderMissing;
        if (error == ERROR_FILE_NOT_FOUND) return FileLookup::Absent;
        return ListedAsFile(path, calls);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileLookup::Absent;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return LinkOpensForReading(path, calls);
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
