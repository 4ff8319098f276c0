/*
 * Builds the texts and the order in which keep entries are shown, and decides which folders may be
 * offered for keeping. The offer cuts a file's folder from its path and drops it when keeping it
 * would cover a whole cleaned place. The same test adds the warning to a folder's line, so both
 * follow the keep list's own matching.
 */
#include "ui/KeepListLines.h"

#include <algorithm>
#include <cwctype>

#include "base/Text.h"
#include "cleaning/Categories.h"

namespace {

int GroupOf(KeepKind kind) {
    switch (kind) {
    case KeepKind::Folder: return 0;
    case KeepKind::File: return 1;
    case KeepKind::Value:
    default: return 2;
    }
}

// Strictly less, ignoring case: "C:\a" and "C:\A" come neither before the other, so the stable
// sort leaves them in the order given.
bool PathBefore(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
}

// A path as the comparison of places reads it: backslashes only, no
// trailing one, folded as every comparison of paths is.
std::wstring Folded(std::wstring_view path) {
    std::wstring out(path);
    std::replace(out.begin(), out.end(), L'/', L'\\');
    while (!out.empty() && out.back() == L'\\') out.pop_back();
    return base::PathKey(out);
}

}  // namespace

const wchar_t* KeepKindWord(KeepKind kind) {
    switch (kind) {
    case KeepKind::Folder: return L"Folder";
    case KeepKind::File: return L"File";
    case KeepKind::Value:
    default: return L"Value";
    }
}

std::wstring KeepListLine(const KeepEntry& entry, const std::vector<std::wstring>& cleanedPlaces) {
    std::wstring line = std::wstring(KeepKindWord(entry.Kind)) + L"\t" + entry.What;
    // With "C:\Temp" a cleaned place, its line ends in "(keeps all of Temp: nothing in it is
    // cleaned)".
    if (entry.Kind == KeepKind::Folder && KeepsAWholePlace(entry.What, cleanedPlaces))
        line += L"  (keeps all of " + FolderName(entry.What) + L": nothing in it is cleaned)";
    return line;
}

std::vector<std::wstring> CleanedPlaces(const Locations& where) {
    std::vector<std::wstring> places;
    // Categories are numbered from 1. A folder that two of them clean is listed twice, which does
    // no harm to a search for any match.
    for (int k = 1; k <= kCategoryCount; ++k)
        for (std::wstring& folder : categories::FoldersOf(where, k)) places.push_back(std::move(folder));
    return places;
}

bool KeepsAWholePlace(std::wstring_view folder, const std::vector<std::wstring>& cleanedPlaces,
                      const LongPathExpander& expand) {
    // A path of slashes alone is left with nothing once folded, and like an empty one it names no
    // folder to keep.
    if (Folded(folder).empty()) return false;
    // The keep list answers, so that the folder is read as its entry would
    // be: a place spelled otherwise (in short form, or as "2." reads as "2")
    // is still found.
    const KeepList kept({{KeepKind::Folder, std::wstring(folder)}}, expand);
    return std::any_of(cleanedPlaces.begin(), cleanedPlaces.end(),
                       [&kept](const std::wstring& place) { return kept.ForFolder(place).All(); });
}

std::optional<std::wstring> FolderToOfferKeeping(std::wstring_view file, const std::vector<std::wstring>& cleanedPlaces,
                                                 const LongPathExpander& expand) {
    const size_t slash = file.find_last_of(L"\\/");
    // Without a slash there is no folder, and with the only one in front the folder would be
    // empty.
    if (slash == std::wstring_view::npos || slash == 0) return std::nullopt;
    std::wstring folder(file.substr(0, slash));
    if (KeepsAWholePlace(folder, cleanedPlaces, expand)) return std::nullopt;
    return folder;
}

std::wstring FolderName(std::wstring_view folder) {
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.remove_suffix(1);
    // "C:\Temp\" gives "Temp"; "C:\" has no separator left after the trimming and gives "C:".
    const size_t slash = folder.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? folder : folder.substr(slash + 1));
}

std::wstring KeepFolderMenuText(std::wstring_view folder) {
    return L"Always keep folder \"" + FolderName(folder) + L"\"";
}

std::vector<KeepEntry> KeepListOrder(std::vector<KeepEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const KeepEntry& a, const KeepEntry& b) {
        // The kind decides first, folders then files then values; paths are compared only within
        // one group.
        if (GroupOf(a.Kind) != GroupOf(b.Kind)) return GroupOf(a.Kind) < GroupOf(b.Kind);
        return PathBefore(a.What, b.What);
    });
    return entries;
}

std::wstring UnusedKeepListLine(const std::wstring& name, const std::wstring& why) {
    return L"not used: " + name + L" (" + why + L")";
}
