#include "cleaning/files/EmptiedFolders.h"

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "base/Text.h"
#include "win32/OpenFolder.h"

namespace {

struct Candidate {
    int locationLength;                    // of the location it was scanned from
    std::optional<FileIdentity> identity;  // as the scan saw it; none for a folder above those
};

// A folder's path begins with the path of the folder above it, so in
// descending order of their texts every folder comes before those above it.
using Candidates = std::map<std::wstring, Candidate, std::greater<>>;

std::wstring WithoutTrailingBackslash(std::wstring path) {
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// The folder above one, both ending with a backslash.
std::wstring ParentOf(const std::wstring& folder) {
    const size_t slash = folder.rfind(L'\\', folder.size() - 2);
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

class EmptiedFolderRemoval {
public:
    explicit EmptiedFolderRemoval(const std::vector<std::wstring>& locations) {
        for (const auto& location : locations) {
            win32::OpenFolder folder;
            if (!folder.Open(win32::ExactPath(location, location.size()), win32::FolderSharing::Shared)) continue;
            if (const auto index = folder.FileIndex()) locationIndices_.insert(*index);
        }
    }

    // Checks the folder through the handle that removes it, so that what is
    // removed is what was checked.
    bool Remove(const std::wstring& path, const Candidate& candidate) {
        const size_t locationLength = static_cast<size_t>(candidate.locationLength);
        if (path.size() <= locationLength) return false;  // the location itself
        win32::OpenFolder folder;
        if (!folder.Open(win32::ExactPath(path, locationLength), win32::FolderSharing::Removable)) return false;
        if (!folder.IsPlainFolder()) return false;
        const std::optional<uint64_t> index = folder.FileIndex();
        if (!index || locationIndices_.count(*index)) return false;
        if (candidate.identity && candidate.identity->FileIndex != *index) return false;
        if (!ReachedWithoutLink(path, locationLength, folder)) return false;
        return folder.RemoveIfEmpty();
    }

private:
    // The system's own path of the folder is its location's, followed by
    // the names the scan walked: no link, junction or mount point on the
    // way can lead anywhere else.
    bool ReachedWithoutLink(const std::wstring& path, size_t locationLength, const win32::OpenFolder& folder) {
        const std::wstring real = folder.FinalPath();
        if (real.empty()) return GetLastError() == ERROR_CALL_NOT_IMPLEMENTED && NoLinkOnTheWay(path, locationLength);
        const std::wstring& location = LocationFinalPath(path.substr(0, locationLength));
        return !location.empty() &&
               base::SamePath(real, location + L"\\" + WithoutTrailingBackslash(path.substr(locationLength)));
    }

    const std::wstring& LocationFinalPath(const std::wstring& location) {
        const auto known = locationPaths_.find(location);
        if (known != locationPaths_.end()) return known->second;
        win32::OpenFolder folder;
        std::wstring real;
        if (folder.Open(win32::ExactPath(location, location.size()), win32::FolderSharing::Shared))
            real = WithoutTrailingBackslash(folder.FinalPath());
        return locationPaths_.emplace(location, std::move(real)).first->second;
    }

    // Windows XP tells no final path; it has no symbolic links, and a
    // junction shows in its attributes.
    static bool NoLinkOnTheWay(const std::wstring& path, size_t locationLength) {
        for (size_t at = path.find(L'\\', locationLength); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
            const DWORD attributes = GetFileAttributesW(win32::ExactPath(path.substr(0, at), locationLength).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return false;
        }
        return true;
    }

    std::set<uint64_t> locationIndices_;                 // never removed, whatever path leads to them
    std::map<std::wstring, std::wstring> locationPaths_;  // a location's final path, by its text
};

}  // namespace

int RemoveEmptiedFolders(const FoundFiles& list, const std::vector<uint32_t>& deletedFrom,
                         const std::vector<std::wstring>& locations, PassControl& pass) {
    if (deletedFrom.empty() || !pass.Working()) return 0;
    Candidates candidates;
    for (const uint32_t folder : deletedFrom)
        candidates.emplace(list.FolderPath(folder), Candidate{list.FolderLocationLength(folder), list.Identity(folder)});
    EmptiedFolderRemoval removal(locations);
    int removed = 0;
    while (!candidates.empty()) {
        pass.Pump();
        if (!pass.Working()) break;
        const std::wstring path = candidates.begin()->first;
        const Candidate candidate = candidates.begin()->second;
        candidates.erase(candidates.begin());
        if (!removal.Remove(path, candidate)) continue;
        ++removed;
        // The folder above may now be empty in its turn; the location never goes.
        const std::wstring parent = ParentOf(path);
        if (parent.size() > static_cast<size_t>(candidate.locationLength))
            candidates.emplace(parent, Candidate{candidate.locationLength, std::nullopt});
    }
    return removed;
}
