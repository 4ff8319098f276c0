#include "win32/FileSystem.h"
#include "win32/FreshFile.h"

#include <windows.h>

#include <string_view>

#include "base/Text.h"
#include "win32/FileSystemCalls.h"
#include "win32/Handles.h"
#include "win32/LaterSystemCalls.h"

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

// True when the entry opened at path is not that directory entry itself but
// what a link leads to: its final path is not its folder's final path and
// its own name. Where a final path cannot be read (a file system that does
// not tell), the open with FILE_FLAG_OPEN_REPARSE_POINT is trusted, as
// Windows honours it.
bool LeadsElsewhere(HANDLE entry, const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return false;
    const std::wstring folderName = path.substr(0, slash == 2 ? 3 : slash);  // "C:\" for a drive's root
    win32::FileHandle folder(CreateFileW(folderName.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring folderPath = folder ? win32::FinalPathOf(folder.get()) : std::wstring();
    const std::wstring entryPath = win32::FinalPathOf(entry);
    if (folderPath.empty() || entryPath.empty()) return false;
    if (folderPath.back() != L'\\') folderPath += L'\\';
    return !base::SamePath(entryPath, folderPath + path.substr(slash + 1));
}

// Deletes whatever entry has the name: a file, a hard link (this name only)
// or a link (the link, not its target). True when none is left.
bool DeleteEntry(const std::wstring& path) {
    win32::FileHandle entry(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry.get(), &info)) return false;
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if ((folder && !link) || LeadsElsewhere(entry.get(), path)) return false;
    return win32::MarkForDeletion(entry.get());
}

}  // namespace

win32::FileHandle CreateFreshFile(const std::wstring& path, DWORD access, DWORD share) {
    if (path.empty() || !DeleteEntry(path)) return {};
    return win32::FileHandle(CreateFileW(path.c_str(), access, share, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool OpenedThroughLink(void* entry, const std::wstring& path) { return LeadsElsewhere(entry, path); }

bool DeleteOwnFile(const std::wstring& path) { return !path.empty() && DeleteEntry(path); }

bool IsNotThereError(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return true;
    default:
        return false;
    }
}

unsigned long EntryAttributes(const std::wstring& path) {
    return GetFileAttributesW(base::WithoutTrailingSeparator(path).c_str());
}

bool DirectoryExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = EntryAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return !IsNotThereError(GetLastError());  // access denied: it is there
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

std::wstring LongPathName(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);  // the size it needs, with the null
    }
    return {};
}
