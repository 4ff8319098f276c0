#include "cleaning/LocationGuard.h"

#include <algorithm>
#include <string_view>

#include "base/Text.h"

namespace {

bool IsLetter(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'); }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::wstring CanonicalFolderText(const std::wstring& path) {
    std::wstring text = path;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    // Backslashes are closed and folded before the long-path prefix goes, so
    // that the text stays the same when it is canonicalised again.
    if (text.empty() || text.back() != L'\\') text += L'\\';
    std::wstring folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool leadingPair = i == 1 && text[0] == L'\\';
        if (text[i] == L'\\' && !folded.empty() && folded.back() == L'\\' && !leadingPair) continue;
        folded += text[i];
    }
    std::wstring out = base::UpperAscii(folded);
    // Prefixes are taken off until none is left, so that a doubled one does
    // not survive into the next canonicalisation.
    for (;;) {
        if (StartsWith(out, L"\\\\?\\UNC\\"))
            out = L"\\\\" + out.substr(8);
        else if (StartsWith(out, L"\\\\?\\") || StartsWith(out, L"\\\\.\\"))
            out = out.substr(4);
        else
            break;
    }
    if (out.empty()) out = L"\\";
    return out;
}

bool IsRootOrNotFull(const std::wstring& canonical) {
    if (canonical.size() >= 3 && IsLetter(canonical[0]) && canonical[1] == L':' && canonical[2] == L'\\')
        return canonical.size() == 3;
    if (StartsWith(canonical, L"\\\\")) {
        // \\server\share\ is a root; anything shorter is not a folder at all.
        const size_t server = canonical.find(L'\\', 2);
        if (server == std::wstring::npos || server == 2) return true;
        const size_t share = canonical.find(L'\\', server + 1);
        return share == std::wstring::npos || share == server + 1 || share + 1 == canonical.size();
    }
    return true;
}

LocationGuard::LocationGuard(const std::vector<std::wstring>& protectedFolders, Normalise normalise)
    : normalise_(std::move(normalise)) {
    for (const auto& folder : protectedFolders) {
        if (folder.empty()) continue;
        // Both spellings count: the one the system gave and its long form.
        for (const std::wstring& form : {CanonicalFolderText(folder), Canonical(folder)})
            if (!IsRootOrNotFull(form) && std::find(protected_.begin(), protected_.end(), form) == protected_.end())
                protected_.push_back(form);
    }
}

std::wstring LocationGuard::Canonical(const std::wstring& path) const {
    const std::wstring normal = normalise_ ? normalise_(path) : path;
    return normal.empty() ? std::wstring() : CanonicalFolderText(normal);
}

bool LocationGuard::Allows(const std::wstring& location) const {
    if (location.empty()) return false;
    for (const std::wstring& form : {CanonicalFolderText(location), Canonical(location)}) {
        if (form.empty() || IsRootOrNotFull(form)) return false;
        // A location at or above a protected folder is a prefix of it.
        if (std::any_of(protected_.begin(), protected_.end(),
                        [&](const std::wstring& folder) { return StartsWith(folder, form); }))
            return false;
    }
    return true;
}
