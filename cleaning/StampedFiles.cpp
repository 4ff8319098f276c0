/*
 * Builds and recognises file names carrying a time stamp, and picks which such files to delete.
 * Recognition compares a name with a pattern of the same shape as the builder's output. Pruning
 * drops the files that must stay out of the count, sorts the rest oldest first and returns the
 * front of that list; it deletes nothing itself.
 */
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
        // A # stands for one digit; no range is checked, so month 13 passes.
        if (pattern[i] == L'#' ? !digit
                               : base::UpperAscii(name.substr(i, 1)) != base::UpperAscii(pattern.substr(i, 1)))
            return false;
    }
    return true;
}

std::wstring StampedFileWildcard(const StampedFileKind& kind) {
    return std::wstring(kind.Prefix) + L"*" + std::wstring(kind.Extension);
}

std::vector<std::wstring> StampedFilesToPrune(const StampedFileKind& kind, std::vector<RecordedFile> files,
                                              size_t keep, std::wstring_view written,
                                              bool (*isOfKind)(std::wstring_view)) {
    const auto ofKind = [&](const std::wstring& name) {
        return isOfKind ? isOfKind(name) : IsStampedFileName(kind, name);
    };
    bool writtenListed = false;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const RecordedFile& f) {
                                   const bool isWritten =
                                       !written.empty() && base::SamePath(f.Name, written);
                                   // Set through the reference capture, as remove_if may copy the
                                   // predicate, and before the other tests, so the written file
                                   // takes a place even without a recorded time.
                                   writtenListed = writtenListed || isWritten;
                                   return isWritten || !f.Recorded || !ofKind(f.Name);
                               }),
                files.end());
    if (writtenListed && keep > 0) --keep;  // the file just written is one of those kept
    std::sort(files.begin(), files.end(), [](const RecordedFile& a, const RecordedFile& b) {
        // Entries without a time are already gone, so both can be dereferenced; equal times fall
        // back to the name for a fixed order.
        if (*a.Recorded != *b.Recorded) return *a.Recorded < *b.Recorded;
        return base::UpperAscii(a.Name) < base::UpperAscii(b.Name);
    });
    if (files.size() <= keep) return {};
    std::vector<std::wstring> names;
    // With keep 10, the written file listed and 12 others, keep is now 9 and the 3 oldest are
    // returned.
    for (size_t i = 0; i + keep < files.size(); ++i) names.push_back(files[i].Name);
    return names;
}
