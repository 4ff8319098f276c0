#include "cleaning/CleaningLogFile.h"

#include <windows.h>

#include <string>
#include <vector>

#include "cleaning/CleaningLog.h"
#include "base/Product.h"
#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/Handles.h"
#include "win32/KnownFolders.h"
#include "win32/TextFiles.h"
#include "base/ExternalNames.h"

namespace {

// True when the folder lists an entry of this name: a file, a folder, or a
// link, even one that leads nowhere (which a look at attributes follows).
bool EntryExists(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    const win32::FindHandle found(FindFirstFileW(path.c_str(), &data));
    return static_cast<bool>(found) || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

LogStamp Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// Keeps the newest logs, and always the one just written, whatever the
// others say (a clock set back); a file that does not start as a log does
// is none of ours, and neither counts nor goes.
void PruneLogs(const std::wstring& dir, const std::wstring& written) {
    std::vector<RecordedFile> files;
    for (const std::wstring& name : FileNamesIn(dir, LogWildcard())) {
        if (!IsLogFileName(name)) continue;
        const auto start = win32::ReadFileStart(dir + L"\\" + name, kLogHeaderBytes);
        files.push_back({name, start ? LogRecordedTime(start->Bytes) : std::nullopt});
    }
    for (const auto& name : LogsToPrune(std::move(files), kLogsKept, written)) DeleteOwnFile(dir + L"\\" + name);
}

}  // namespace

std::wstring CleaningLogDir() { return win32::LocalAppDataPath(external::kLogFolder); }

std::wstring WriteCleaningLog(const std::wstring& startedBy, const RemovalReport& report) {
    const std::wstring dir = CleaningLogDir();
    if (dir.empty() || !MakeFolders(dir)) return {};
    // Any entry already at the name (a log of the same second, a file or a
    // link another program put there) is left alone: the log takes the next
    // copy number of that second instead, so that a run always has its log.
    const LogHeader header{Now(), product::kVersionText, startedBy};
    for (int copy = 1; copy <= kMostLogCopies; ++copy) {
        const std::wstring name = LogFileName(header.When, copy);
        const std::wstring path = dir + L"\\" + name;
        if (EntryExists(path)) continue;
        // The lines go to the file as they are made: the log of a million
        // files is never held whole, in lines or in bytes.
        win32::NewUtf8File file;
        if (!file.Create(path)) continue;
        WriteLogLines(header, report, [&file](const std::wstring& line) { file.WriteLine(line); });
        if (!file.Finish()) continue;
        PruneLogs(dir, name);
        return path;
    }
    return {};
}
