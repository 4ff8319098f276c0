#include "cleaning/FileCheckPass.h"

#include <windows.h>

#include <memory>
#include <unordered_map>

#include "cleaning/CachedPath.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"

namespace {

// Listing a folder costs a few microseconds per entry; beyond this many it is
// likely to cost more than the checks it saves, and the folder is checked file
// by file.
constexpr size_t kMostEntriesListed = 20000;

std::wstring UpperCased(std::wstring_view text) {
    std::wstring upper(text);
    if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

bool IsAscii(std::wstring_view text) {
    for (wchar_t c : text)
        if (c >= 0x80) return false;
    return true;
}

// What one pass knows of a folder.
struct FolderRecord {
    enum class State { CheckedOnce, Missing, Listed, FileByFile };
    State state = State::CheckedOnce;
    std::unordered_map<std::wstring, DWORD> entries;  // upper-cased name -> attribute word, when Listed
};

void ListFolder(const std::wstring& folder, FolderRecord& record) {
    WIN32_FIND_DATAW entry;
    win32::FindHandle find(FindFirstFileW((folder + L"*").c_str(), &entry));
    if (!find) {
        const DWORD error = GetLastError();
        record.state = error == ERROR_PATH_NOT_FOUND   ? FolderRecord::State::Missing
                       : error == ERROR_FILE_NOT_FOUND ? FolderRecord::State::Listed  // an empty drive root
                                                       : FolderRecord::State::FileByFile;
        return;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (record.entries.size() >= kMostEntriesListed) {
            record.entries = {};
            record.state = FolderRecord::State::FileByFile;
            return;
        }
        record.entries.emplace(UpperCased(name), entry.dwFileAttributes);
    } while (FindNextFileW(find.get(), &entry));
    record.state = FolderRecord::State::Listed;
}

class FolderRecords {
public:
    bool Exists(const std::wstring& path, const FolderAndName& parts) {
        const std::wstring folderKey = UpperCased(parts.Folder);
        auto [at, first] = folders_.try_emplace(folderKey);
        FolderRecord& record = at->second;
        if (first) return FirstCheck(path, record);
        if (record.state == FolderRecord::State::CheckedOnce) ListFolder(std::wstring(parts.Folder), record);
        switch (record.state) {
        case FolderRecord::State::Missing: return false;
        case FolderRecord::State::Listed: return ListedFileExists(path, parts.Name, record);
        default: return FileExists(path);
        }
    }

private:
    // A folder seen once is not listed yet: most folders of stale values are
    // missing, and a single check tells that as well.
    static bool FirstCheck(const std::wstring& path, FolderRecord& record) {
        const FileLookup lookup = LookUpFile(path);
        if (lookup == FileLookup::FolderMissing) record.state = FolderRecord::State::Missing;
        return lookup == FileLookup::Present;
    }

    static bool ListedFileExists(const std::wstring& path, std::wstring_view name, const FolderRecord& record) {
        const auto found = record.entries.find(UpperCased(name));
        // Letter case beyond ASCII may fold differently in the file system.
        if (found == record.entries.end()) return IsAscii(name) ? false : FileExists(path);
        const DWORD attributes = found->second;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileExists(path);  // a link counts only if it opens
        return true;
    }

    std::unordered_map<std::wstring, FolderRecord> folders_;
};

}  // namespace

struct FileCheckPass::Records {
    FolderRecords asSeen, native;
};

FileCheckPass::FileCheckPass() : records_(std::make_unique<Records>()) {}

FileCheckPass::~FileCheckPass() = default;

bool FileCheckPass::Exists(const std::wstring& path, FileView view) {
    const std::optional<FolderAndName> parts = CacheablePath(path);
    if (!parts) return FileExists(path);
    return (view == FileView::Native ? records_->native : records_->asSeen).Exists(path, *parts);
}

bool CheckFileExists(const std::wstring& path, FileView view, FileCheckPass* pass) {
    return pass ? pass->Exists(path, view) : FileExists(path);
}
