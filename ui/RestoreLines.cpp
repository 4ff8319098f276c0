/*
 * Turns backup stamps, values and restore outcomes into the texts of the restore dialogue, and
 * outcomes into keep-list entries. Nothing is stored between calls: each result follows from the
 * arguments. BackupWhenText supplies the date for both the list line and the question, and Count
 * chooses singular or plural. After a restore, KeepEntriesAfterRestore gives what to keep, and
 * whether that worked goes into RestoreReportLines as keptOnList.
 */
#include "ui/RestoreLines.h"

#include <algorithm>
#include <cstdio>

#include "cleaning/RemovalReport.h"
#include "cleaning/registry/RegScriptText.h"

namespace {

const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                  L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

// Only 1 takes the singular: 0 gives "0 values".
std::wstring Count(size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

}  // namespace

std::wstring BackupWhenText(const BackupStamp& stamp) {
    // A month outside 1 to 12 is shown as "?" instead of reading beyond kMonths.
    const bool knownMonth = stamp.Month >= 1 && stamp.Month <= 12;
    wchar_t time[16];
    // " at 18:42" takes 9 characters and the closing null, which fits in 16.
    std::swprintf(time, 16, L" at %02d:%02d", stamp.Hour, stamp.Minute);
    return std::to_wstring(stamp.Day) + L" " + (knownMonth ? kMonths[stamp.Month - 1] : L"?") + L" " +
           std::to_wstring(stamp.Year) + time;
}

std::wstring BackupListLine(const BackupStamp& stamp, std::optional<size_t> valueCount) {
    wchar_t seconds[8];
    std::swprintf(seconds, 8, L":%02d", stamp.Second);
    // No count means an unreadable backup, while a count of 0 is a readable one without values and
    // gives "0 values".
    const std::wstring what = valueCount ? Count(*valueCount, L"value", L"values") : L"cannot be read";
    return BackupWhenText(stamp) + seconds + L" - " + what;
}

std::wstring BackupValueLine(const BackupValue& value) { return BackupValuePlace(value) + L" = " + DataText(value); }

std::wstring RestoreQuestion(size_t valueCount, const BackupStamp& stamp) {
    return L"Put back " + Count(valueCount, L"registry value", L"registry values") + L" removed on " +
           BackupWhenText(stamp) + L"?";
}

// Groups the values by outcome and leaves out groups that are empty, so an empty list of values
// gives just the first line. The import result matters only when some value was not restored.
std::vector<std::wstring> RestoreReportLines(const std::vector<RestoredValue>& values, RestoreImport import,
                                             std::optional<bool> keptOnList) {
    const auto count = [&](RestoreOutcome outcome) {
        return static_cast<size_t>(std::count_if(values.begin(), values.end(),
                                                 [&](const RestoredValue& v) { return v.Outcome == outcome; }));
    };
    // Lists the values of one outcome by place, indented under the heading the caller has just
    // added.
    const auto places = [&](RestoreOutcome outcome, std::vector<std::wstring>& lines) {
        for (const RestoredValue& v : values)
            if (v.Outcome == outcome) lines.push_back(L"    " + BackupValuePlace(v.Value));
    };
    std::vector<std::wstring> lines;
    const size_t restored = count(RestoreOutcome::Restored);
    if (restored == 0)
        lines.push_back(L"No registry value was restored.");
    else if (keptOnList.value_or(false))
        lines.push_back(Count(restored, L"registry value", L"registry values") +
                        L" restored and added to your keep list.");
    else
        lines.push_back(Count(restored, L"registry value", L"registry values") + L" restored.");
    // Three cases: true is told in the line above, false adds this warning, and no value adds
    // neither. Two values restored with false give "2 registry values restored." and then this
    // line. With nothing restored, keptOnList has no effect.
    if (restored > 0 && keptOnList && !*keptOnList)
        lines.push_back(L"They could not be added to your keep list, so a later cleaning may remove them again.");
    if (const size_t there = count(RestoreOutcome::AlreadyThere))
        lines.push_back(Count(there, L"value was", L"values were") + L" already there with the same data.");
    if (const size_t other = count(RestoreOutcome::OtherData)) {
        lines.push_back(L"Skipped, " + Count(other, L"value exists", L"values exist") +
                        L" again with other data and " + (other == 1 ? L"was" : L"were") + L" left as is:");
        places(RestoreOutcome::OtherData, lines);
    }
    if (const size_t unreadable = count(RestoreOutcome::NotReadable)) {
        lines.push_back(L"Could not be read, so left alone:");
        places(RestoreOutcome::NotReadable, lines);
    }
    if (const size_t failed = count(RestoreOutcome::NotRestored)) {
        // One reason serves the whole group, because the values share a single import. This text
        // stands for the import results not named below.
        const wchar_t* why = L"reg.exe did not put them back";
        switch (import) {
        case RestoreImport::NotWritten: why = L"the script could not be saved in the temporary folder"; break;
        case RestoreImport::ScriptChanged: why = L"another program changed the script before the import"; break;
        case RestoreImport::ValueCameBack:
            why = L"a program wrote one of them anew in the meantime, so nothing was imported (try again)";
            break;
        case RestoreImport::NotStarted: why = L"reg.exe could not be started"; break;
        case RestoreImport::TimedOut: why = L"reg.exe did not finish in time"; break;
        default: break;
        }
        lines.push_back(Count(failed, L"value", L"values") + L" not restored: " + why + L".");
        places(RestoreOutcome::NotRestored, lines);
    }
    return lines;
}

std::vector<KeepEntry> KeepEntriesAfterRestore(const std::vector<RestoredValue>& values) {
    std::vector<KeepEntry> entries;
    for (const RestoredValue& v : values) {
        // Values found already there are kept as well; those with other data, unreadable or not
        // restored are passed over.
        if (v.Outcome != RestoreOutcome::Restored && v.Outcome != RestoreOutcome::AlreadyThere) continue;
        // The form the scan names a value in: the key without its trailing
        // backslash, then the name ("(default)" for the unnamed one).
        std::wstring key = RegRootName(v.Value.Root) + v.Value.KeyPath;
        // Takes off one backslash, so a key ending in "\Run\" ends in "\Run". The test for empty
        // comes first because back() must not be called on an empty string.
        if (!key.empty() && key.back() == L'\\') key.pop_back();
        entries.push_back({KeepKind::Value, RegistryValueText(key, v.Value.Name)});
    }
    return entries;
}
