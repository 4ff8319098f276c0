#include "cleaning/registry/PathReduction.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/Text.h"

namespace {

constexpr size_t npos = std::wstring::npos;

// 1-based position of the first occurrence, 0 when there is none.
size_t Pos(std::wstring_view needle, std::wstring_view text) {
    const size_t at = text.find(needle);
    return at == npos ? 0 : at + 1;
}

std::wstring Left(const std::wstring& s, size_t count) { return s.substr(0, count); }

// An extension ends a name only where the text ends or an argument, an
// index or an option begins: App.DLLs, Some.Exec and old.dllcache are
// folder names, not program files.
bool EndsAName(const std::wstring& s, size_t after) {
    return after >= s.size() || s[after] <= L' ' || s[after] == L',' || s[after] == L'/';
}

constexpr std::array<std::wstring_view, 8> kExtensions = {L".EXE", L".DLL", L".BAT", L".CMD",
                                                          L".CPL", L".APL", L".BPL", L".OCX"};

// Where each place that a program extension ends a name ends (0-based, one
// past the extension), ascending and each once.
std::vector<size_t> ExtensionEnds(const std::wstring& s) {
    const std::wstring upper = base::UpperAscii(s);
    std::vector<size_t> ends;
    for (const auto extension : kExtensions)
        for (size_t at = upper.find(extension); at != npos; at = upper.find(extension, at + 1))
            if (EndsAName(upper, at + extension.size())) ends.push_back(at + extension.size());
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

// The text from the drive letter of the first full path to the drive letter
// of a second one, unquoted and expanded.
std::wstring FirstPathPart(const std::wstring& text, const Expansion& expand) {
    std::wstring s = base::Trim(text);
    if (s.empty()) return s;
    if (s.find(L'%') != npos) s = expand(s);

    std::erase(s, L'"');

    // Start at the drive letter of the first full path.
    const size_t a = Pos(L":\\", s);
    if (a > 2) s.erase(0, a - 2);

    // Cut before the drive letter of a second path.
    if (s.size() > 2) {
        const size_t b = Pos(L":\\", std::wstring_view(s).substr(2));
        if (b > 2) s = Left(s, b);
    }
    return s;
}

// What follows the cut at an extension: a launcher word in front, and what
// a comma adds after the path.
std::wstring Finish(std::wstring s) {
    if (base::UpperAscii(Left(s, 6)) == L"START ") s.erase(0, 6);

    const size_t pipeComma = s.find(L"|,");
    if (pipeComma != npos) s = Left(s, pipeComma);

    // A resource index or entry point after a comma.
    const size_t r = Pos(L",", s);
    if (r > 0) {
        if (r < Pos(L":", s)) s.erase(0, r);
        const size_t lastDot = s.rfind(L'.');
        const size_t dotPos = lastDot == npos ? 0 : lastDot + 1;
        if (dotPos < r) s = Left(s, dotPos + 3);
    }
    return s;
}

}  // namespace

// Cutting at each extension in turn, at its first place that ends a name,
// leaves the text cut at the earliest of all those places: the first
// candidate.
std::wstring ReduceToTargetPath(const std::wstring& text, const Expansion& expand) {
    return ReduceToCandidatePaths(text, expand).front();
}

std::vector<std::wstring> ReduceToCandidatePaths(const std::wstring& text, const Expansion& expand,
                                                 size_t mostPlaces) {
    const std::wstring s = FirstPathPart(text, expand);
    if (s.empty()) return {s};
    const std::vector<size_t> ends = ExtensionEnds(s);
    if (ends.empty()) return {Finish(s)};
    if (ends.size() > mostPlaces) return {};
    std::vector<std::wstring> candidates;
    for (size_t end : ends) {
        std::wstring candidate = Finish(Left(s, end));
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(std::move(candidate));
    }
    return candidates;
}
