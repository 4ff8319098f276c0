#include "cleaning/KeepList.h"

#include <algorithm>

#include "base/Text.h"

namespace {

// A path as the matching compares it: forward slashes as backslashes, no
// trailing backslash, every letter upper-cased.
std::wstring Folded(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return base::UpperCase(path);
}

// The long form of a path (without its trailing backslash), or the path
// itself when the expander has none to give; expanded says which.
std::wstring LongForm(const std::wstring& path, const LongPathExpander& expand, bool* expanded = nullptr) {
    std::wstring bare = path;
    while (bare.size() > 1 && (bare.back() == L'\\' || bare.back() == L'/')) bare.pop_back();
    // "C:" alone would name the drive's current folder, not its root.
    if (bare.size() == 2 && bare[1] == L':') bare += L'\\';
    if (expanded) *expanded = false;
    if (!expand || bare.empty()) return bare;
    std::wstring longForm = expand(bare);
    if (longForm.empty()) return bare;
    if (expanded) *expanded = true;
    return longForm;
}

// True when folder (folded) is within (folded) or lies below it: "C:\TEMP\A"
// is within "C:\TEMP", "C:\TEMPX" is not.
bool IsWithin(const std::wstring& folder, const std::wstring& within) {
    if (folder.size() < within.size() || folder.compare(0, within.size(), within) != 0) return false;
    return folder.size() == within.size() || folder[within.size()] == L'\\';
}

}  // namespace

bool KeptInFolder::Keeps(std::wstring_view name) const {
    if (all_) return true;
    if (names_.empty()) return false;
    const std::wstring folded = base::UpperCase(name);
    return std::find(names_.begin(), names_.end(), folded) != names_.end();
}

KeepList::KeepList(std::vector<KeepEntry> entries, LongPathExpander expand)
    : entries_(std::move(entries)), expand_(std::move(expand)) {
    for (const KeepEntry& entry : entries_) {
        if (entry.What.empty()) continue;
        switch (entry.Kind) {
        case KeepKind::File: files_.push_back(Folded(LongForm(entry.What, expand_))); break;
        case KeepKind::Folder: folders_.push_back(Folded(LongForm(entry.What, expand_))); break;
        case KeepKind::Value: values_.push_back(base::UpperCase(entry.What)); break;
        }
    }
    // A folder path that folds to nothing (a bare backslash) would keep every folder.
    std::erase_if(files_, [](const std::wstring& f) { return f.empty(); });
    std::erase_if(folders_, [](const std::wstring& f) { return f.empty(); });
}

KeptInFolder KeepList::ForFolder(const std::wstring& folder) const {
    KeptInFolder kept;
    if (files_.empty() && folders_.empty()) return kept;  // the system is not asked
    bool expanded = false;
    const std::wstring here = Folded(LongForm(folder, expand_, &expanded));
    // A folder that may hold short names the system would not expand (no
    // right to list a folder above it, say) cannot be compared with the
    // entries' long forms: its files are kept rather than risk a kept one.
    if (!expanded && expand_ && here.find(L'~') != std::wstring::npos) {
        kept.all_ = true;
        return kept;
    }
    kept.all_ = std::any_of(folders_.begin(), folders_.end(),
                            [&here](const std::wstring& entry) { return IsWithin(here, entry); });
    if (kept.all_) return kept;
    for (const std::wstring& file : files_) {
        const size_t cut = file.rfind(L'\\');
        if (cut != std::wstring::npos && cut == here.size() && file.compare(0, cut, here) == 0)
            kept.names_.push_back(file.substr(cut + 1));
    }
    return kept;
}

bool KeepList::KeepsFile(const std::wstring& path) const {
    std::wstring bare = path;
    while (!bare.empty() && (bare.back() == L'\\' || bare.back() == L'/')) bare.pop_back();
    const size_t cut = bare.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return false;  // no folder: no full path
    return ForFolder(bare.substr(0, cut + 1)).Keeps(std::wstring_view(bare).substr(cut + 1));
}

bool KeepList::KeepsValue(std::wstring_view keyAndName) const {
    if (values_.empty()) return false;
    const std::wstring folded = base::UpperCase(keyAndName);
    return std::find(values_.begin(), values_.end(), folded) != values_.end();
}
