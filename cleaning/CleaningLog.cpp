#include "cleaning/CleaningLog.h"

#include <algorithm>
#include <cwchar>

#include "cleaning/Categories.h"
#include "base/Text.h"

namespace {

constexpr std::uint64_t kKB = 1024;

std::wstring Count(std::uint64_t n, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(n) + L" " + (n == 1 ? one : many);
}

// One decimal, rounded half up, in integer arithmetic: no float rounding
// surprises such as 1.05 printed as 1.0.
std::wstring OneDecimal(std::uint64_t bytes, std::uint64_t unit) {
    const std::uint64_t tenths = (bytes * 10 + unit / 2) / unit;
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

std::wstring UnitText(std::uint64_t bytes) {
    if (bytes >= kKB * kKB * kKB) return OneDecimal(bytes, kKB * kKB * kKB) + L" GB";
    if (bytes >= kKB * kKB) return OneDecimal(bytes, kKB * kKB) + L" MB";
    return OneDecimal(bytes, kKB) + L" KB";
}

std::wstring TwoDigits(int n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }

std::wstring DateText(const LogStamp& t) {
    return std::to_wstring(t.Year) + L"-" + TwoDigits(t.Month) + L"-" + TwoDigits(t.Day);
}

std::wstring TimeText(const LogStamp& t) {
    return TwoDigits(t.Hour) + L":" + TwoDigits(t.Minute) + L":" + TwoDigits(t.Second);
}

std::wstring ValueText(const RegistryItem& value) {
    return value.Key + L"\\" + (value.Name.empty() ? L"(default)" : value.Name);
}

void AddSection(std::vector<std::wstring>& lines, int category, const CategoryReport& report) {
    lines.push_back(L"[" + std::to_wstring(category) + L"] " + categories::Caption(category));
    if (report.RemovedCount() == 0 && report.NotRemoved.empty()) lines.push_back(L"  Nothing to remove.");
    if (report.RemovedCount() > 0) {
        lines.push_back(L"  Removed:");
        for (const auto& file : report.RemovedFiles) lines.push_back(L"    " + file.Path + L"  " + SizeText(file.Size));
        for (const auto& value : report.RemovedValues)
            lines.push_back(L"    " + ValueText(value) + L" = " + value.Data);
    }
    if (!report.BackupPath.empty()) lines.push_back(L"  Undo backup: " + report.BackupPath);
    if (!report.NotRemoved.empty()) {
        lines.push_back(L"  Not removed:");
        for (const auto& item : report.NotRemoved)
            lines.push_back(L"    " + item.What + L"  (" + ReasonText(item.Reason) + L")");
    }
    std::wstring totals = L"  Category total: " + Count(report.RemovedCount(), L"item", L"items") + L" removed";
    if (!report.RemovedFiles.empty()) totals += L", " + SizeText(report.BytesFreed()) + L" freed";
    if (!report.NotRemoved.empty()) totals += L", " + std::to_wstring(report.NotRemoved.size()) + L" not removed";
    lines.push_back(totals);
    lines.push_back(L"");
}

}  // namespace

std::wstring ShortSizeText(std::uint64_t bytes) {
    return bytes < kKB ? Count(bytes, L"byte", L"bytes") : UnitText(bytes);
}

std::wstring SizeText(std::uint64_t bytes) {
    std::wstring text = Count(bytes, L"byte", L"bytes");
    if (bytes >= kKB) text += L" (" + UnitText(bytes) + L")";
    return text;
}

std::wstring LogFileName(const LogStamp& t) {
    wchar_t name[64];
    std::swprintf(name, 64, L"clean-%04d%02d%02d-%02d%02d%02d.txt", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                  t.Second);
    return name;
}

bool IsLogFileName(std::wstring_view name) {
    const std::wstring_view pattern = L"clean-########-######.txt";
    if (name.size() != pattern.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool digit = name[i] >= L'0' && name[i] <= L'9';
        if (pattern[i] == L'#' ? !digit
                               : base::UpperAscii(name.substr(i, 1)) != base::UpperAscii(pattern.substr(i, 1)))
            return false;
    }
    return true;
}

std::vector<std::wstring> LogsToPrune(std::vector<std::wstring> names, size_t keep) {
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::wstring& n) { return !IsLogFileName(n); }),
                names.end());
    // The time stamp sits at the same place in every name, so the newest sort last.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return base::UpperAscii(a) < base::UpperAscii(b); });
    if (names.size() <= keep) return {};
    names.resize(names.size() - keep);
    return names;
}

std::vector<std::wstring> BuildLogLines(const LogHeader& header, const RemovalReport& report) {
    std::vector<std::wstring> lines;
    lines.push_back(L"Vesperlock cleaning log");
    lines.push_back(L"Date: " + DateText(header.When));
    lines.push_back(L"Time: " + TimeText(header.When));
    lines.push_back(L"Program: Vesperlock " + header.Version);
    lines.push_back(L"Started by: " + header.StartedBy);
    lines.push_back(L"");
    for (int k = 1; k <= static_cast<int>(report.Categories.size()); ++k) AddSection(lines, k, report.Of(k));
    int notRemoved = 0;
    for (const auto& category : report.Categories) notRemoved += static_cast<int>(category.NotRemoved.size());
    lines.push_back(L"Total: " + Count(report.RemovedCount(), L"item", L"items") + L" removed, " +
                    SizeText(report.BytesFreed()) + L" freed, " + std::to_wstring(notRemoved) + L" not removed");
    return lines;
}

std::wstring BalloonText(int items, std::uint64_t bytes) {
    return Count(static_cast<std::uint64_t>(items), L"item", L"items") + L" cleaned, " + ShortSizeText(bytes) +
           L" freed";
}
