/*
 * Turns a removal report into the text lines of the cleaning log, and names, recognises and dates
 * the log files. Lines go one at a time to a callback, so the same code can feed a file or a
 * vector: first the header, then a section for each category, then the grand total. The size and
 * count texts used in the sections also serve short messages outside the log. The header's first
 * three lines are a format that LogRecordedTime reads back, so writer and reader have to change
 * together.
 */
#include "cleaning/CleaningLog.h"

#include <algorithm>
#include <cwchar>

#include "cleaning/Categories.h"
#include "base/ExternalNames.h"
#include "base/Text.h"
#include "cleaning/StampedFiles.h"

namespace {

constexpr std::uint64_t kKB = 1024;

std::wstring Count(std::uint64_t n, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(n) + L" " + (n == 1 ? one : many);
}

// One decimal, rounded half up, in integer arithmetic: no float rounding
// surprises such as 1.05 printed as 1.0.
std::wstring OneDecimal(std::uint64_t bytes, std::uint64_t unit) {
    // Works in tenths of the unit; adding half a unit before dividing rounds half up. With 1024 as
    // unit, 1075 bytes give 11262 / 1024 = 10 tenths, "1.0", and 1076 give 11272 / 1024 = 11,
    // "1.1".
    const std::uint64_t tenths = (bytes * 10 + unit / 2) / unit;
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

// Callers handle sizes under 1 KB themselves; here 512 bytes would read "0.5 KB".
std::wstring UnitText(std::uint64_t bytes) {
    if (bytes >= kKB * kKB * kKB) return OneDecimal(bytes, kKB * kKB * kKB) + L" GB";
    if (bytes >= kKB * kKB) return OneDecimal(bytes, kKB * kKB) + L" MB";
    return OneDecimal(bytes, kKB) + L" KB";
}

// A path, name or value as one line of the log: control characters (C0,
// DEL and C1) written as \xNN, so that no item can start a line of its own.
std::wstring OneLine(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
            out += c;
            continue;
        }
        // Only characters up to 0x9F get here, so two hex digits are enough: a line feed becomes
        // \x0A, five characters with the terminator.
        wchar_t escaped[8];
        std::swprintf(escaped, 8, L"\\x%02X", static_cast<unsigned>(c));
        out += escaped;
    }
    return out;
}

// The padding keeps date and time at a fixed width, which LogRecordedTime needs to find each digit
// at its place.
std::wstring TwoDigits(int n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); }

std::wstring DateText(const LogStamp& t) {
    return std::to_wstring(t.Year) + L"-" + TwoDigits(t.Month) + L"-" + TwoDigits(t.Day);
}

std::wstring TimeText(const LogStamp& t) {
    return TwoDigits(t.Hour) + L":" + TwoDigits(t.Minute) + L":" + TwoDigits(t.Second);
}

// Removed, refused and user-kept items each come from two places, the report's Files and its own
// lists; one lambda for each kind prints both in the same form.
void WriteSection(const LogLine& line, int category, const CategoryReport& report) {
    line(L"[" + std::to_wstring(category) + L"] " + categories::Caption(category));
    const int removed = report.RemovedCount();
    const int notRemoved = report.NotRemovedCount();
    // Items kept by the keep list or for their age are not part of this test, so their lines can
    // still follow this one.
    if (removed == 0 && notRemoved == 0 && report.KeptByUserCount() == 0) line(L"  Nothing to remove.");
    if (removed > 0) {
        line(L"  Removed:");
        const auto removedFile = [&](const std::wstring& path, std::uint64_t size) {
            line(L"    " + OneLine(path) + L"  " + SizeText(size));
        };
        report.Files.ForEachRemoved(removedFile);
        for (const auto& file : report.RemovedFiles) removedFile(file.Path, file.Size);
        for (const auto& value : report.RemovedValues)
            line(L"    " + OneLine(RegistryValueText(value.Key, value.Name)) + L" = " + OneLine(value.Data));
    }
    if (!report.BackupPath.empty()) line(L"  Undo backup: " + OneLine(report.BackupPath));
    if (notRemoved > 0) {
        line(L"  Not removed:");
        const auto notRemovedItem = [&](const std::wstring& what, NotRemovedReason reason) {
            line(L"    " + OneLine(what) + L"  (" + ReasonText(reason) + L")");
        };
        report.Files.ForEachRefused(notRemovedItem);
        for (const auto& item : report.NotRemoved) notRemovedItem(item.What, item.Reason);
    }
    if (report.KeptByUserCount() > 0) {
        line(L"  Kept:");
        const auto keptItem = [&](const std::wstring& what) { line(L"    " + OneLine(what) + L"  (kept by you)"); };
        report.Files.ForEachKeptByUser(keptItem);
        for (const auto& what : report.KeptByUser) keptItem(what);
    }
    if (report.KeptByList > 0) line(L"  " + KeptByListText(report.KeptByList));
    if (report.KeptAsRecent > 0)
        line(L"  " + Count(static_cast<std::uint64_t>(report.KeptAsRecent), L"item", L"items") +
             L" kept: changed in the last 24 hours");
    if (report.EmptyFoldersRemoved > 0)
        line(L"  " + Count(static_cast<std::uint64_t>(report.EmptyFoldersRemoved), L"empty folder removed",
                           L"empty folders removed"));
    std::wstring totals = L"  Category total: " + Count(removed, L"item", L"items") + L" removed";
    // Freed bytes are given only when files were removed; a section with nothing but registry
    // values shows its item count alone.
    if (report.Files.RemovedCount() > 0 || !report.RemovedFiles.empty())
        totals += L", " + SizeText(report.BytesFreed()) + L" freed";
    if (notRemoved > 0) totals += L", " + std::to_wstring(notRemoved) + L" not removed";
    if (report.KeptCount() > 0) totals += L", " + std::to_wstring(report.KeptCount()) + L" kept";
    line(totals);
    line(L"");
}

}  // namespace

// A negative count is shown as 0, since the cast to unsigned would turn it into a huge number.
std::wstring KeptByListText(int count) {
    return Count(static_cast<std::uint64_t>(count < 0 ? 0 : count), L"item", L"items") + L" kept by your keep list";
}

std::wstring ShortSizeText(std::uint64_t bytes) {
    return bytes < kKB ? Count(bytes, L"byte", L"bytes") : UnitText(bytes);
}

std::wstring CompactSizeText(std::uint64_t bytes) {
    if (bytes < kKB) return std::to_wstring(bytes) + L" B";
    const std::uint64_t unit = bytes >= kKB * kKB * kKB ? kKB * kKB * kKB : bytes >= kKB * kKB ? kKB * kKB : kKB;
    const wchar_t* name = unit == kKB ? L" KB" : unit == kKB * kKB ? L" MB" : L" GB";
    // Below 1000 tenths one decimal is shown, from there on whole units: 102,348 bytes give 999
    // tenths, "99.9 KB", while 102,349 give 1000 and so "100 KB".
    if ((bytes * 10 + unit / 2) / unit < 1000) return OneDecimal(bytes, unit) + name;
    return std::to_wstring((bytes + unit / 2) / unit) + name;
}

std::wstring SizeText(std::uint64_t bytes) {
    std::wstring text = Count(bytes, L"byte", L"bytes");
    if (bytes >= kKB) text += L" (" + UnitText(bytes) + L")";
    return text;
}

namespace {
// Making, recognising, searching for and pruning log names all use this one prefix and extension,
// so they agree on which files are logs.
constexpr StampedFileKind kLogFiles{external::kLogFilePrefix, external::kLogFileExtension};
}  // namespace

std::wstring LogFileName(const LogStamp& t, int copy) {
    const std::wstring name = StampedFileName(kLogFiles, t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    if (copy <= 1) return name;
    // The copy number goes before the extension, so the file keeps its type; IsLogFileName takes
    // it out again at the same place.
    const size_t extension = name.size() - std::wstring_view(external::kLogFileExtension).size();
    return name.substr(0, extension) + L"-" + std::to_wstring(copy) + name.substr(extension);
}

bool IsLogFileName(std::wstring_view name) {
    if (IsStampedFileName(kLogFiles, name)) return true;
    // "-<copy>" before the extension: 2 to kMostLogCopies, without a leading zero.
    const size_t extension = std::wstring_view(external::kLogFileExtension).size();
    // Keeps the unsigned subtraction in the next step from wrapping on a short name.
    if (name.size() <= extension) return false;
    const size_t dash = name.rfind(L'-', name.size() - extension - 1);
    if (dash == std::wstring_view::npos) return false;
    const std::wstring_view digits = name.substr(dash + 1, name.size() - extension - dash - 1);
    // The limit of two digits also keeps the stoi below from overflowing.
    if (digits.empty() || digits.size() > 2 || digits[0] == L'0' ||
        !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return false;
    const int copy = std::stoi(std::wstring(digits));
    if (copy < 2 || copy > kMostLogCopies) return false;
    // With "-<copy>" cut out, the rest must be a plain stamped name. This also checks the
    // extension itself, of which the steps above used only the length.
    return IsStampedFileName(kLogFiles, std::wstring(name.substr(0, dash)) + std::wstring(name.substr(name.size() - extension)));
}

std::wstring LogWildcard() { return StampedFileWildcard(kLogFiles); }

std::vector<std::wstring> LogsToPrune(std::vector<RecordedFile> files, size_t keep, std::wstring_view written) {
    // A log that took a copy number is as much the program's own as any other.
    return StampedFilesToPrune(kLogFiles, std::move(files), keep, written, &IsLogFileName);
}

// Compares the start of a log with a template in which # stands for one digit, and strings those
// digits together into a number: 2031-04-05 and 16:07:08 give 20310405160708, so a later time is a
// larger number. Whatever follows the template is ignored; a shorter start or one differing
// character gives nothing.
std::optional<uint64_t> LogRecordedTime(std::string_view start) {
    constexpr std::string_view kStart = "\xEF\xBB\xBFVesperlock cleaning log\r\nDate: ####-##-##\r\nTime: ##:##:##\r\n";
    if (start.size() < kStart.size()) return std::nullopt;
    uint64_t recorded = 0;
    for (size_t i = 0; i < kStart.size(); ++i) {
        const char ch = start[i];
        if (kStart[i] != '#') {
            if (ch != kStart[i]) return std::nullopt;
            continue;
        }
        if (ch < '0' || ch > '9') return std::nullopt;
        recorded = recorded * 10 + static_cast<uint64_t>(ch - '0');
    }
    return recorded;
}

void WriteLogLines(const LogHeader& header, const RemovalReport& report, const LogLine& line) {
    // LogRecordedTime matches this line and the next two character by character; a changed word or
    // space here would leave new logs without a readable time.
    line(L"Vesperlock cleaning log");
    line(L"Date: " + DateText(header.When));
    line(L"Time: " + TimeText(header.When));
    line(L"Program: Vesperlock " + header.Version);
    line(L"Started by: " + header.StartedBy);
    line(L"");
    // Section numbers start at 1, as report.Of and the category table count them.
    for (int k = 1; k <= static_cast<int>(report.Categories.size()); ++k) WriteSection(line, k, report.Of(k));
    int notRemoved = 0;
    int kept = 0;
    for (const auto& category : report.Categories) {
        notRemoved += category.NotRemovedCount();
        kept += category.KeptCount();
    }
    std::wstring total = L"Total: " + Count(report.RemovedCount(), L"item", L"items") + L" removed, " +
                         SizeText(report.BytesFreed()) + L" freed, " + std::to_wstring(notRemoved) + L" not removed";
    if (kept > 0) total += L", " + std::to_wstring(kept) + L" kept";
    line(total);
}

std::vector<std::wstring> BuildLogLines(const LogHeader& header, const RemovalReport& report) {
    std::vector<std::wstring> lines;
    WriteLogLines(header, report, [&lines](const std::wstring& line) { lines.push_back(line); });
    return lines;
}

std::wstring GroupedNumber(std::uint64_t n) {
    const std::wstring digits = std::to_wstring(n);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets one at i = 1 (six left) and i = 4 (three left), giving 1,234,567.
        // The test for i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += L',';
        out += digits[i];
    }
    return out;
}

std::wstring BalloonText(int items, std::uint64_t bytes) {
    // Clamped before the cast for the same reason as in KeptByListText; singular or plural then
    // follows the number shown.
    const std::uint64_t shown = items < 0 ? 0 : static_cast<std::uint64_t>(items);
    return GroupedNumber(shown) + (shown == 1 ? L" item" : L" items") + L" cleaned, " + ShortSizeText(bytes) +
           L" freed";
}
