#include "cleaning/locations/LocationGuard.h"

#include <algorithm>
#include <string_view>

#include "base/Text.h"

namespace {

bool IsLetter(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'); }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// A canonical text with a "." or ".." folder in it: the system folds them
// out of a full path, but not out of a \\?\ one.
bool HoldsDotFolder(const std::wstring& canonical) {
    return canonical.find(L"\\.\\") != std::wstring::npos || canonical.find(L"\\..\\") != std::wstring::npos;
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
    std::wstring out = base::PathKey(folded);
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

bool IsDriveOrShareRoot(const std::wstring& canonical) {
    if (canonical.size() == 3) return IsLetter(canonical[0]) && canonical[1] == L':' && canonical[2] == L'\\';
    if (!StartsWith(canonical, L"\\\\")) return false;
    const size_t server = canonical.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return false;
    const size_t share = canonical.find(L'\\', server + 1);
    return share != std::wstring::npos && share > server + 1 && share + 1 == canonical.size();
}

LocationGuard::LocationGuard(const std::vector<ProtectedFolder>& protectedFolders, Normalise normalise)
    : normalise_(std::move(normalise)) {
    for (const ProtectedFolder& folder : protectedFolders) Add({folder.named, folder.real});
}

LocationGuard::LocationGuard(const std::vector<std::wstring>& protectedFolders, Normalise normalise)
    : normalise_(std::move(normalise)) {
    for (const std::wstring& folder : protectedFolders) Add({folder});
}

void LocationGuard::Add(const std::vector<std::wstring>& spellings) {
    std::vector<std::wstring> forms;
    for (const std::wstring& spelling : spellings) {
        if (spelling.empty()) continue;
        // Both spellings count: the one the system gave and its long form. A
        // folder that is a whole drive or share (Documents moved to E:\, or
        // reached as one under Wine) is kept: everything on it is protected.
        for (const std::wstring& form : {CanonicalFolderText(spelling), Canonical(spelling)})
            if ((!IsRootOrNotFull(form) || IsDriveOrShareRoot(form)) &&
                std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.push_back(form);
    }
    if (!forms.empty()) protected_.push_back(std::move(forms));
}

std::wstring LocationGuard::Canonical(const std::wstring& path) const {
    const std::wstring normal = normalise_ ? normalise_(path) : path;
    return normal.empty() ? std::wstring() : CanonicalFolderText(normal);
}

std::vector<std::wstring> LocationGuard::FormsOf(const std::wstring& path) const {
    return {CanonicalFolderText(path), Canonical(path)};
}

bool LocationGuard::Allows(const std::wstring& location) const {
    if (location.empty()) return false;
    for (const std::wstring& form : FormsOf(location)) {
        if (form.empty() || IsRootOrNotFull(form)) return false;
        // A location at or above a protected folder is a prefix of it.
        for (const auto& spellings : protected_)
            if (std::any_of(spellings.begin(), spellings.end(),
                            [&](const std::wstring& folder) { return StartsWith(folder, form); }))
                return false;
    }
    return true;
}

bool LocationGuard::AllowsLeadingTo(const std::wstring& location, const std::wstring& real) const {
    if (!Allows(location) || real.empty() || !Allows(real)) return false;
    // The text names a folder's inside only as the system reads it: spelled
    // "Documents\..\elsewhere" it passes through Documents and leaves it.
    // Allows has made sure that form is there; one the system left unfolded
    // names nothing's inside.
    const std::wstring readAs = Canonical(location);
    const std::vector<std::wstring> named = HoldsDotFolder(readAs) ? std::vector<std::wstring>{} : std::vector{readAs};
    const std::vector<std::wstring> reached = FormsOf(real);
    // Both are below a folder's spelling here, never at it: Allows refused that.
    const auto inside = [](const std::vector<std::wstring>& forms, const std::vector<std::wstring>& spellings) {
        return std::any_of(forms.begin(), forms.end(), [&](const std::wstring& form) {
            return std::any_of(spellings.begin(), spellings.end(),
                               [&](const std::wstring& folder) { return StartsWith(form, folder); });
        });
    };
    for (const auto& spellings : protected_)
        if (inside(reached, spellings) && !inside(named, spellings)) return false;
    return true;
}
