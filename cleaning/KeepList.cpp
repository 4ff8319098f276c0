#include "cleaning/KeepList.h"

#include <algorithm>

#include "base/Text.h"

namespace {

// A path as the matching compares it: forward slashes as backslashes, no
// trailing backslash, folded as Windows compares names.
std::wstring Folded(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return base::PathKey(path);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "\\?\C:\x" and "\\.\C:\x" name what "C:\x" names, "\\?\UNC\server\share"
// what "\\server\share" names. A location read with such a prefix (TEMP set
// so) lists its files under it, and what Details keeps of them is stored so:
// entries and scanned folders are compared without it.
std::wstring WithoutLongPathPrefix(const std::wstring& path) {
    if (path.size() < 4 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || (path[2] != L'?' && path[2] != L'.') ||
        !IsSeparator(path[3]))
        return path;
    if (path.size() >= 6 && IsDriveLetter(path[4]) && path[5] == L':' && (path.size() == 6 || IsSeparator(path[6])))
        return path.substr(4);
    if (path[2] == L'?' && path.size() >= 8 && base::PathKey(path.substr(4, 3)) == L"UNC" && IsSeparator(path[7]))
        return L"\\\\" + path.substr(8);
    return path;
}

// A path as the system reads it: runs of separators as one, "." parts
// dropped and each ".." taking the part before it away (never the drive, nor
// a share's server and name), and with trimmed, a single trailing dot taken
// off every part and all trailing dots and spaces off the last; parts joined
// by backslashes, a trailing separator dropped.
std::wstring Normalised(const std::wstring& given, bool trimmed = true) {
    const std::wstring path = WithoutLongPathPrefix(given);
    if (path.empty()) return path;
    // Most entries have nothing to read differently: no part that ends with
    // a dot or space, no run of separators.
    const auto isSeparator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    const auto endsPart = [&](size_t i) { return path[i] == L'.' || path[i] == L' ' || isSeparator(path[i]); };
    bool plain = path.front() != L'.' && !endsPart(path.size() - 1);
    for (size_t i = 1; plain && i < path.size(); ++i)
        if (isSeparator(path[i]) && endsPart(i - 1)) plain = false;
    if (plain) return path;
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find_first_of(L"\\/", start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Parts that ".." never removes: "C:", or "", "", server, share of "\\server\share".
    const size_t fixed = path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
                                 (path[1] == L'\\' || path[1] == L'/')
                             ? 4
                             : 1;
    std::vector<std::wstring> kept;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::wstring part = parts[i];
        if (i >= fixed) {
            if (part.empty() || part == L".") continue;
            if (part == L"..") {
                if (kept.size() > fixed) kept.pop_back();
                continue;
            }
            if (trimmed && i + 1 == parts.size()) {
                while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
                if (part.empty()) continue;
            } else if (trimmed && part.back() == L'.' && part[part.size() - 2] != L'.') {
                part.pop_back();  // "..." and longer are names; a part of one dot and more went above
            }
        }
        kept.push_back(std::move(part));
    }
    std::wstring out;
    for (size_t i = 0; i < kept.size(); ++i) out += (i ? L"\\" : L"") + kept[i];
    return out;
}

// The entry as the system reads it, and also with its trailing dots and
// spaces where it has any.
std::vector<std::wstring> ReadingsOf(const std::wstring& entry) {
    std::vector<std::wstring> forms{Normalised(entry)};
    std::wstring untrimmed = Normalised(entry, false);
    if (untrimmed != forms.front()) forms.push_back(std::move(untrimmed));
    return forms;
}

bool OnTheNetwork(const std::wstring& path) {
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

// The long form of a path (without its trailing backslash), or the path
// itself when the expander has none to give or is not to be asked; expanded
// says whether it gave one.
std::wstring LongForm(std::wstring bare, const LongPathExpander& expand, bool* expanded = nullptr) {
    while (bare.size() > 1 && (bare.back() == L'\\' || bare.back() == L'/')) bare.pop_back();
    // "C:" alone would name the drive's current folder, not its root.
    if (bare.size() == 2 && bare[1] == L':') bare += L'\\';
    if (expanded) *expanded = false;
    if (!expand || bare.empty() || bare.find(L'~') == std::wstring::npos || OnTheNetwork(bare)) return bare;
    std::wstring longForm = expand(bare);
    if (longForm.empty()) return bare;
    if (expanded) *expanded = true;
    return longForm;
}

}  // namespace

const wchar_t* UnusableKeepPath(const KeepEntry& entry) {
    if (entry.Kind == KeepKind::Value) return nullptr;
    const std::wstring path = WithoutLongPathPrefix(entry.What);
    const bool drive =
        path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':' && (path.size() == 2 || IsSeparator(path[2]));
    // A volume or device name ("\\?\Volume{...}", "\\.\PhysicalDrive0") is
    // never what a scan lists: such an entry would keep nothing without a word.
    if (OnTheNetwork(path) && path.size() > 3 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]))
        return L"a device path";
    const bool share = OnTheNetwork(path) && path.size() > 2 && !IsSeparator(path[2]);
    return drive || share ? nullptr : L"not a full path";
}

std::optional<std::wstring> KeepEntryNameToLookAt(const KeepEntry& entry) {
    if (entry.Kind == KeepKind::Value || UnusableKeepPath(entry) || OnTheNetwork(WithoutLongPathPrefix(entry.What)))
        return std::nullopt;
    std::wstring name = Normalised(entry.What);
    std::replace(name.begin(), name.end(), L'/', L'\\');
    while (!name.empty() && name.back() == L'\\') name.pop_back();
    if (name.size() <= 2) return std::nullopt;  // "C:": the drive's root is no link
    return name;
}

bool KeptInFolder::Keeps(std::wstring_view name) const {
    if (all_) return true;
    if (!names_ || names_->empty()) return false;
    const std::wstring folded = base::PathKey(name);
    return std::binary_search(names_->begin(), names_->end(), folded);
}

KeepList::KeepList(std::vector<KeepEntry> entries, LongPathExpander expand)
    : entries_(std::move(entries)), expand_(std::move(expand)) {
    folders_.reserve(entries_.size());
    for (const KeepEntry& entry : entries_) {
        if (entry.What.empty()) continue;
        // A path that folds to nothing (a bare backslash) would keep every folder.
        switch (entry.Kind) {
        case KeepKind::File:
            // As the system reads the entry, and as typed: a name that ends
            // with a dot or space can still be on the disk, made through \\?\.
            for (const std::wstring& form : ReadingsOf(entry.What)) {
                std::wstring file = Folded(LongForm(form, expand_));
                const size_t cut = file.rfind(L'\\');
                if (file.empty() || cut == std::wstring::npos) continue;
                std::wstring name = file.substr(cut + 1);
                file.resize(cut);
                filesByFolder_[std::move(file)].push_back(std::move(name));
            }
            break;
        case KeepKind::Folder:
            for (const std::wstring& form : ReadingsOf(entry.What)) {
                std::wstring folder = Folded(LongForm(form, expand_));
                if (!folder.empty()) folders_.insert(std::move(folder));
            }
            break;
        case KeepKind::Value: values_.insert(base::PathKey(entry.What)); break;
        }
    }
    for (auto& [folder, names] : filesByFolder_) std::sort(names.begin(), names.end());
}

KeptInFolder KeepList::ForFolder(const std::wstring& folder) const {
    KeptInFolder kept;
    if (filesByFolder_.empty() && folders_.empty()) return kept;  // the system is not asked
    // Read as the entries are: a location spelled with a run of separators
    // or a "." part lists its files under that spelling, and what Details
    // keeps of them is stored so.
    std::wstring bare = folder;
    while (bare.size() > 1 && (bare.back() == L'\\' || bare.back() == L'/')) bare.pop_back();
    bool expanded = false;
    const std::wstring here = Folded(LongForm(Normalised(bare, false), expand_, &expanded));
    // A folder that may hold short names the system would not expand (no
    // right to list a folder above it, say) cannot be compared with the
    // entries' long forms: its files are kept rather than risk a kept one.
    if (!expanded && expand_ && here.find(L'~') != std::wstring::npos) {
        kept.all_ = true;
        return kept;
    }
    // The folder, or one above it, is an entry: one look per level.
    if (!folders_.empty()) {
        for (size_t cut = here.find(L'\\'); cut != std::wstring::npos; cut = here.find(L'\\', cut + 1))
            if (folders_.count(here.substr(0, cut))) kept.all_ = true;
        if (folders_.count(here)) kept.all_ = true;
        if (kept.all_) return kept;
    }
    const auto files = filesByFolder_.find(here);
    if (files != filesByFolder_.end()) kept.names_ = &files->second;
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
    return values_.count(base::PathKey(keyAndName)) > 0;
}
