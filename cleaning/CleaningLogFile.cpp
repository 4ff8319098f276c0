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
#include "base/ExternalNames.h"

namespace {

LogStamp Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

bool WriteUtf8File(const std::wstring& path, const std::vector<std::wstring>& lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& line : lines) bytes += Utf8(line) + "\r\n";
    // A new file, never one reached through a link of the same name.
    win32::FileHandle file = CreateFreshFile(path, GENERIC_WRITE, 0);
    if (!file) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    file.reset();
    if (!ok) DeleteFileW(path.c_str());
    return ok;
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
        if (!WriteUtf8File(path, BuildLogLines(header, report))) return {};
        PruneLogs(dir, name);
        return path;
    }
    return {};
}
