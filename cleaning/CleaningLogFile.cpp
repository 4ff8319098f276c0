#include "cleaning/CleaningLogFile.h"

#include <windows.h>

#include <string>
#include <vector>

#include "cleaning/CleaningLog.h"
#include "base/Product.h"
#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/KnownFolders.h"
#include "win32/TextFiles.h"
#include "base/ExternalNames.h"

namespace {

LogStamp Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

// Keeps the newest logs, and always the one just written, whatever the
// stamps of the others say (a clock set back, planted files).
void PruneLogs(const std::wstring& dir, const std::wstring& written) {
    for (const auto& name : LogsToPrune(FileNamesIn(dir, LogWildcard()), kLogsKept, written))
        DeleteOwnFile(dir + L"\\" + name);
}

}  // namespace

std::wstring CleaningLogDir() { return win32::LocalAppDataPath(external::kLogFolder); }

std::wstring WriteCleaningLog(const std::wstring& startedBy, const RemovalReport& report) {
    const std::wstring dir = CleaningLogDir();
    if (dir.empty() || !MakeFolders(dir)) return {};
    // A log of the same second already there: the next second names this one,
    // so that two passes within one second keep both logs.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) Sleep(1000);
        const LogHeader header{Now(), product::kVersionText, startedBy};
        const std::wstring name = LogFileName(header.When);
        const std::wstring path = dir + L"\\" + name;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!win32::SaveNewFile(path, win32::TextFileBytes(BuildLogLines(header, report), win32::TextEncoding::Utf8)))
            return {};
        PruneLogs(dir, name);
        return path;
    }
    return {};
}
