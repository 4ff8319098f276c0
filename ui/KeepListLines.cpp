#include "ui/KeepListLines.h"

#include <algorithm>
#include <cwctype>

namespace {

int GroupOf(KeepKind kind) {
    switch (kind) {
    case KeepKind::Folder: return 0;
    case KeepKind::File: return 1;
    case KeepKind::Value:
    default: return 2;
    }
}

bool PathBefore(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
    });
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

std::wstring KeepListLine(const KeepEntry& entry) {
    return std::wstring(KeepKindWord(entry.Kind)) + L"\t" + entry.What;
}

std::vector<KeepEntry> KeepListOrder(std::vector<KeepEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const KeepEntry& a, const KeepEntry& b) {
        if (GroupOf(a.Kind) != GroupOf(b.Kind)) return GroupOf(a.Kind) < GroupOf(b.Kind);
        return PathBefore(a.What, b.What);
    });
    return entries;
}

std::wstring UnusedKeepListLine(const std::wstring& name, const std::wstring& why) {
    return L"not used: " + name + L" (" + why + L")";
}
