/*
 * Decides from a value's text whether the program file it names is gone. StalePath runs the chain:
 * PathShapeCandidates applies the text tests, reduces the text to candidate paths and checks their
 * shape, and only then do the lookups passed in through the rules touch files. A doubt at one step
 * gives nullopt, which leaves the value alone. The key words are a separate test on the key path,
 * which StalePath does not call.
 */
#include "cleaning/registry/StaleValueRules.h"

#include <algorithm>
#include <iterator>

#include "base/Text.h"

namespace {

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

}  // namespace

// Matches inside longer words too: "\Software\Corporation\" is excluded because it contains ATI.
bool HasExcludedKeyWord(std::wstring_view keyPath) {
    static const wchar_t* const words[] = {L"MICROSOFT", L"CLASSES", L"POLICIES", L"SYNC",  L"AUTO",
                                           L"KASPERSKY", L"MCAFEE",  L"HEWLETT",  L"DELL",  L"ATI"};
    const std::wstring upper = base::UpperAscii(keyPath);
    return std::any_of(std::begin(words), std::end(words), [&](const wchar_t* word) { return Contains(upper, word); });
}

bool PassesTextTests(const std::wstring& text, std::wstring_view fixedDrives) {
    if (text.size() < 5) return false;
    if (!Contains(text, L":")) return false;
    if (!Contains(text, L"\\")) return false;
    if (text.find_first_of(L"~$/^|") != std::wstring::npos) return false;
    // The drive must be the very first character, so a text that opens with a quote is refused
    // unless fixedDrives holds that quote. The letter is upper-cased, so fixedDrives must be in
    // capitals.
    const std::wstring drive = base::UpperAscii(text.substr(0, 1));
    if (!Contains(fixedDrives, drive)) return false;
    if (text.back() == L'\\') return false;
    return std::count(text.begin(), text.end(), L',') <= 1;
}

bool NamesProgramFile(std::wstring_view path) {
    static const wchar_t* const extensions[] = {L".EXE", L".COM", L".BAT", L".CMD", L".DLL", L".OCX",
                                                L".CPL", L".SCR", L".SYS", L".DRV", L".MSC", L".MSI"};
    if (path.size() < 4) return false;
    const std::wstring last = base::UpperAscii(path.substr(path.size() - 4));
    return std::any_of(std::begin(extensions), std::end(extensions), [&](const wchar_t* e) { return last == e; });
}

// "%NAME%" still in a path after the expansion: a variable the system does
// not define, so the path it stands for cannot be known.
static bool HoldsUnexpandedVariable(const std::wstring& path) {
    for (size_t open = path.find(L'%'); open != std::wstring_view::npos; open = path.find(L'%', open + 1)) {
        const size_t close = path.find_first_of(L"%\\", open + 1);
        // A backslash ends the search for the closing sign, and "%%" has no name between:
        // "C:\%FOO%\a.exe" is caught, "C:\50%\a.exe" is not.
        if (close != std::wstring_view::npos && close > open + 1 && path[close] == L'%') return true;
    }
    return false;
}

std::optional<std::vector<std::wstring>> PathShapeCandidates(const std::wstring& text, std::wstring_view fixedDrives,
                                                             std::wstring_view winDir, const Expansion& expand) {
    if (!PassesTextTests(text, fixedDrives)) return std::nullopt;
    std::vector<std::wstring> candidates = ReduceToCandidatePaths(text, expand, kMostPathPlaces);
    if (candidates.empty()) return std::nullopt;  // too many places to judge
    size_t characters = 0;
    for (const auto& candidate : candidates) characters += candidate.size();
    if (characters > kMostCandidateCharacters) return std::nullopt;  // too long to judge
    if (std::any_of(candidates.begin(), candidates.end(), HoldsUnexpandedVariable)) return std::nullopt;
    const std::wstring& path = candidates.front();
    // Demands a three-character extension: "C:\a.exe" has its dot at 8 - 4 = 4, while "C:\a.html"
    // has an "h" at 9 - 4 = 5 and is refused.
    if (path.size() < 4 || path[path.size() - 4] != L'.') return std::nullopt;
    // An empty folder key would be found in every path and so refuse them all.
    if (Contains(base::PathKey(path), base::PathKey(winDir))) return std::nullopt;
    return candidates;
}

std::optional<std::wstring> StalePath(const std::wstring& text, const StaleValueRules& rules) {
    const std::optional<std::vector<std::wstring>> shaped =
        PathShapeCandidates(text, rules.fixedDrives, rules.winDir, rules.expand);
    if (!shaped) return std::nullopt;
    const std::vector<std::wstring>& candidates = *shaped;
    const std::wstring& path = candidates.front();
    const FileLookup asText = rules.asWritten(text);
    if (!IsAbsent(asText)) return std::nullopt;

    // Most stale texts are the bare path: its look is not repeated.
    const auto lookAsWritten = [&](const std::wstring& p) { return p == text ? asText : rules.asWritten(p); };
    const FileLookup first = lookAsWritten(path);
    for (const auto& candidate : candidates) {
        // The address comparison works because path refers to the first element itself; its look
        // is reused.
        const FileLookup own = &candidate == &path ? first : lookAsWritten(candidate);
        if (!IsAbsent(own) || !IsAbsent(rules.onSearchPath(candidate))) return std::nullopt;
    }
    // With another extension, such as .txt, a missing file is not enough: its folder must be
    // missing too.
    if (!NamesProgramFile(path) && first != FileLookup::FolderMissing) return std::nullopt;
    return path;
}
