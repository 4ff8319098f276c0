#include "cleaning/StampedFiles.h"

#include <algorithm>
#include <cstdio>

#include "base/Text.h"

std::wstring StampedFileName(const StampedFileKind& kind, int year, int month, int day, int hour, int minute,
                             int second) {
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute, second);
    return std::wstring(kind.Prefix) + stamp + std::wstring(kind.Extension);
}

bool IsStampedFileName(const StampedFileKind& kind, std::wstring_view name) {
    const std::wstring pattern = std::wstring(kind.Prefix) + L"########-######" + std::wstring(kind.Extension);
    if (name.size() != pattern.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= L'0' && name[i] <= L'9';
        if (pattern[i] == L'#' ? !digit
                               : base::UpperAscii(name.substr(i, 1)) != base::UpperAscii(pattern.substr(i, 1)))
            return false;
    }
    return true;
}

std::wstring StampedFileWildcard(const StampedFileKind& kind) {
    return std::wstring(kind.Prefix) + L"*" + std::wstring(kind.Extension);
}

std::vector<std::wstring> StampedFilesToPrune(const StampedFileKind& kind, std::vector<std::wstring> names,
                                              size_t keep, std::wstring_view written) {
    const std::wstring writtenKey = base::UpperAscii(written);
    bool writtenListed = false;
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::wstring& n) {
                                   if (!IsStampedFileName(kind, n)) return true;
                                   const bool isWritten = !writtenKey.empty() && base::UpperAscii(n) == writtenKey;
                                   writtenListed = writtenListed || isWritten;
                                   return isWritten;
                               }),
                names.end());
    if (writtenListed && keep > 0) --keep;  // the file just written is one of those kept
    // The time stamp sits at the same place in every name, so the newest sort last.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return base::UpperAscii(a) < base::UpperAscii(b); });
    if (names.size() <= keep) return {};
    names.resize(names.size() - keep);
    return names;
}
