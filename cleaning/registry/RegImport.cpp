#include "cleaning/registry/RegImport.h"

#include "cleaning/registry/RegScriptText.h"
#include "win32/DebugLog.h"
#include "win32/FsRedirection.h"
#include "win32/Registry.h"
#include "win32/SystemVersion.h"
#include "win32/TextFiles.h"

namespace {

// Another program that opens or replaces the script in the instant between
// its writing and its hold makes that attempt fail; it is written again.
constexpr int kScriptWriteAttempts = 5;
constexpr DWORD kPauseBetweenScriptWritesMs = 20;

enum class LinkLook { Link, Plain, Missing, Unknown };

LinkLook LookForLink(HKEY root, const std::wstring& relativePath) {
    // The link itself, never where it leads, and only to read its one value.
    // This open stays a raw call: the option that opens a link as itself is
    // asked for nowhere else.
    win32::RegKey key;
    const LSTATUS opened =
        RegOpenKeyExW(root, relativePath.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | kRegImportView, key.put());
    if (opened != ERROR_SUCCESS) {
        key.release();  // a failed open names no handle to close
        return opened == ERROR_FILE_NOT_FOUND ? LinkLook::Missing : LinkLook::Unknown;
    }
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
        type == REG_LINK)
        return LinkLook::Link;
    return LinkLook::Plain;
}

std::wstring WithoutOuterBackslashes(const std::wstring& keyPath) {
    std::wstring path = win32::RelativeKeyPath(keyPath);
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

bool IsRegistryLink(HKEY root, const std::wstring& keyPath) {
    return LookForLink(root, WithoutOuterBackslashes(keyPath)) == LinkLook::Link;
}

bool KeyPathLeadsThroughLink(HKEY root, const std::wstring& keyPath) {
    const std::wstring path = WithoutOuterBackslashes(keyPath);
    for (size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
        const std::wstring prefix = path.substr(0, end);
        if (!prefix.empty()) {
            switch (LookForLink(root, prefix)) {
            case LinkLook::Missing: return false;
            case LinkLook::Link:
            case LinkLook::Unknown: return true;
            case LinkLook::Plain: break;
            }
        }
        if (end == std::wstring::npos) return false;
    }
}

RegValueState ReadRegValue(HKEY root, const std::wstring& keyPath, const std::wstring& name, RegRawValue* raw) {
    // Only the right to query values: the value is looked at, never changed here.
    const win32::RegKey key = win32::OpenKey(root, keyPath, KEY_QUERY_VALUE | kRegImportView);
    const LSTATUS status = !key ? static_cast<LSTATUS>(GetLastError())
                           : raw ? win32::ReadRawValue(key, name, *raw)
                                 : RegQueryValueExW(key.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS) return RegValueState::Present;
    return status == ERROR_FILE_NOT_FOUND ? RegValueState::Gone : RegValueState::Unknown;
}

RegImportRun RunRegImport(const std::wstring& sysDir, const std::wstring& script, DWORD waitMs) {
    const std::wstring program = sysDir + L"reg.exe";
    const RegImportWay way = RegImportWayFor(win32::RunningWindowsVersion(), win32::SystemHas64BitView());
    std::wstring line = RegImportCommandLine(program, script, way);  // CreateProcessW may write into it
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    BOOL created = FALSE;
    {
        // Only for the start: the system folder then holds the 64-bit programs.
        const win32::FsRedirectionOff native(way.NativeProgram);
        created = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                 HIGH_PRIORITY_CLASS | DETACHED_PROCESS, nullptr, nullptr, &startup, &started);
    }
    if (!created) {
        win32::DebugLog(L"starting " + program, GetLastError());
        return RegImportRun::NotStarted;
    }
    win32::KernelHandle process(started.hProcess);
    win32::KernelHandle thread(started.hThread);
    // What it did is judged by querying the values afterwards.
    if (WaitForSingleObject(process.get(), waitMs) == WAIT_OBJECT_0) return RegImportRun::Finished;
    win32::DebugLog(L"waiting for " + program, WAIT_TIMEOUT);
    return RegImportRun::TimedOut;
}

bool HeldScript::WriteAndHold(const std::wstring& path, const std::string& bytes) {
    for (int attempt = 0; attempt < kScriptWriteAttempts; ++attempt) {
        if (attempt > 0) Sleep(kPauseBetweenScriptWritesMs);
        if (Write(path, bytes) && StillHolds(bytes)) return true;
        file_.reset();
    }
    return false;
}

bool HeldScript::StillHolds(const std::string& bytes) const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size) || size.QuadPart != static_cast<LONGLONG>(bytes.size())) return false;
    if (SetFilePointer(file_.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    std::string onDisk(bytes.size(), '\0');
    DWORD read = 0;
    return ReadFile(file_.get(), onDisk.data(), static_cast<DWORD>(onDisk.size()), &read, nullptr) &&
           read == onDisk.size() && onDisk == bytes;
}

bool HeldScript::Write(const std::wstring& path, const std::string& bytes) {
    // A new file, never one reached through a link of the same name.
    if (!win32::SaveNewFile(path, bytes)) return false;
    // Anything that slipped in between is caught by the check after the
    // hold; a link put there is held itself, and holds none of the bytes.
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return static_cast<bool>(file_);
}

HeldImportResult ImportHeldScript(const std::wstring& sysDir, const std::wstring& path,
                                  const std::vector<std::wstring>& lines, const std::function<bool()>& beforeImport) {
    HeldImportResult result;
    const std::string bytes = win32::TextFileBytes(lines, win32::TextEncoding::Utf16Le);
    HeldScript held;
    if (path.empty() || !held.WriteAndHold(path, bytes)) return result;
    if (beforeImport && !beforeImport()) {
        result.Status = HeldImportStatus::Stopped;
        return result;
    }
    if (!held.StillHolds(bytes)) {
        result.Status = HeldImportStatus::Changed;
        return result;
    }
    result.Status = HeldImportStatus::Imported;
    result.Run = RunRegImport(sysDir, path);
    return result;
}
