#include "cleaning/registry/FileCheckPass.h"

#include <windows.h>

#include <memory>
#include <unordered_map>

#include "base/Text.h"
#include "cleaning/registry/CachedPath.h"
#include "win32/FileSystem.h"
#include "win32/FileSystemCalls.h"
#include "win32/Handles.h"

namespace {

// Listing a folder costs a few microseconds per entry; beyond this many it is
// likely to cost more than the checks it saves, and the folder is checked file
// by file.
constexpr size_t kMostEntriesListed = 20000;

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

void ListFolder(const std::wstring& folder, FolderRecord& record, const FileSystemCalls& calls) {
    WIN32_FIND_DATAW entry;
    win32::FindHandle find(calls.findFirst((folder + L"*").c_str(), &entry));
    if (!find) {
        const DWORD error = GetLastError();
        record.state = error == ERROR_PATH_NOT_FOUND   ? FolderRecord::State::Missing
                       : error == ERROR_FILE_NOT_FOUND ? FolderRecord::State::Listed  // an empty drive root
                                                       : FolderRecord::State::FileByFile;  // unreadable: no answer for all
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
        record.entries.emplace(base::PathKey(name), entry.dwFileAttributes);
    } while (calls.findNext(find.get(), &entry));
    record.state = FolderRecord::State::Listed;
}

class FolderRecords {
public:
    explicit FolderRecords(const FileSystemCalls& calls) : calls_(calls) {}

    FileLookup LookUp(const std::wstring& path, const FolderAndName& parts) {
        const std::wstring folderKey = base::PathKey(parts.Folder);
        auto [at, first] = folders_.try_emplace(folderKey);
        FolderRecord& record = at->second;
        if (first) return FirstCheck(path, record);
        if (record.state == FolderRecord::State::CheckedOnce) ListFolder(std::wstring(parts.Folder), record, calls_);
        switch (record.state) {
        case FolderRecord::State::Missing: return FileLookup::FolderMissing;
        case FolderRecord::State::Listed: return ListedFile(path, parts.Name, record);
        default: return LookUpFile(path, calls_);
        }
    }

private:
    // A folder seen once is not listed yet: most folders of stale values are
    // missing, and a single check tells that as well.
    FileLookup FirstCheck(const std::wstring& path, FolderRecord& record) const {
        const FileLookup lookup = LookUpFile(path, calls_);
        if (lookup == FileLookup::FolderMissing) record.state = FolderRecord::State::Missing;
        return lookup;
    }

    FileLookup ListedFile(const std::wstring& path, std::wstring_view name, const FolderRecord& record) const {
        const auto found = record.entries.find(base::PathKey(name));
        // Letter case beyond ASCII may fold differently in the file system.
        if (found == record.entries.end()) return IsAscii(name) ? FileLookup::Absent : LookUpFile(path, calls_);
        const DWORD attributes = found->second;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileLookup::Absent;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return LookUpFile(path, calls_);  // a link counts only if it opens
        return FileLookup::Present;
    }

    const FileSystemCalls& calls_;
    std::unordered_map<std::wstring, FolderRecord> folders_;
};

}  // namespace

struct FileCheckPass::Records {
    explicit Records(const FileSystemCalls& calls) : calls(calls), asSeen(calls), native(calls) {}
    const FileSystemCalls& calls;
    FolderRecords asSeen, native;
};

FileCheckPass::FileCheckPass(const FileSystemCalls& calls) : records_(std::make_unique<Records>(calls)) {}

FileCheckPass::~FileCheckPass() = default;

FileLookup FileCheckPass::LookUp(const std::wstring& path, FileView view) {
    const std::optional<FolderAndName> parts = CacheablePath(path);
    if (!parts) return LookUpFile(path, records_->calls);
    return (view == FileView::Native ? records_->native : records_->asSeen).LookUp(path, *parts);
}
