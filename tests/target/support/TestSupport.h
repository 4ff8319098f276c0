// Helpers for the tests that run under Wine: raw registry values, files and
// folders inside the test prefix, and the installed program as a process.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "cleaning/files/FileRemoval.h"
#include "cleaning/files/FolderScan.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"

namespace testsupport {

// Raw registry access in the 64-bit view (HKCU\Software is shared by both views).
void SetRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                 DWORD size, REGSAM view = KEY_WOW64_64KEY);
void SetString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text,
               DWORD type = REG_SZ, REGSAM view = KEY_WOW64_64KEY);
bool KeyExists(HKEY root, const std::wstring& key, REGSAM view = KEY_WOW64_64KEY);
bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = KEY_WOW64_64KEY);
// Raw type and bytes of a value; false when it cannot be read.
bool ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& type,
                  std::vector<BYTE>& data, REGSAM view = KEY_WOW64_64KEY);
void DeleteTree(HKEY root, const std::wstring& key, REGSAM view = KEY_WOW64_64KEY);
// Makes a volatile registry link of the user's (key under HKEY_CURRENT_USER)
// to a key of the machine's in the 64-bit view, as any program the user runs
// can make one. Its parent keys, made with it, are volatile too.
void MakeRegistryLink(const std::wstring& userKey, const std::wstring& machineKey);

// Refuses the given rights on an existing key to everyone while it lives, by
// an access list that denies them (Wine checks it as Windows does); the key's
// own list comes back at its end.
class KeyAccessRefused {
public:
    KeyAccessRefused(HKEY root, const std::wstring& key, DWORD refused, REGSAM view = KEY_WOW64_64KEY);
    ~KeyAccessRefused();
    KeyAccessRefused(const KeyAccessRefused&) = delete;
    KeyAccessRefused& operator=(const KeyAccessRefused&) = delete;

private:
    HKEY key_ = nullptr;  // open with the right to change the list
    std::vector<BYTE> saved_;  // the key's own list, as a security descriptor
};

// Files and folders.
void MakeDirs(const std::wstring& path);
void WriteFile(const std::wstring& path, const std::string& content = "x");
bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// Removes a folder and everything below it, not following links.
void RemoveTree(const std::wstring& path);
// A fresh, empty folder for one test under the prefix's temporary folder.
std::wstring ScratchDir(const std::wstring& name);

std::wstring GetEnv(const std::wstring& name);
void SetEnv(const std::wstring& name, const std::wstring& value);

// The installed program, C:\Vesperlock\Vesperlock.exe.
std::wstring AppPath();
struct ProcessResult {
    bool finished = false;
    DWORD exitCode = 0;
    DWORD elapsedMs = 0;
};
// Starts the program with the given arguments and waits up to timeoutMs.
ProcessResult RunApp(const std::wstring& arguments, DWORD timeoutMs = 20000);
// Starts the program without waiting; the returned handle is owned by the caller.
HANDLE StartApp(const std::wstring& arguments = L"");
// Waits until the running copy's main window exists; null on timeout.
HWND WaitForMainWindow(DWORD timeoutMs = 20000);
// Waits until no main window is left.
bool WaitForNoMainWindow(DWORD timeoutMs = 20000);
// Ends a program this test started, by its handle.
void EndProcess(HANDLE process);

// The pump a pass uses in the program: this thread's messages.
PassControl::MessagePump AppMessagePump();

// A removal report's files by their full paths, in the log's order.
struct FilesByName {
    std::vector<RemovedFile> Removed;
    std::vector<NotRemovedItem> NotRemoved;
    std::vector<std::wstring> KeptByUser;
};
inline FilesByName NamedFiles(const CategoryReport& report) {
    FilesByName named;
    report.Files.ForEachRemoved([&](const std::wstring& path, uint64_t size) { named.Removed.push_back({path, size}); });
    report.Files.ForEachRefused(
        [&](const std::wstring& path, NotRemovedReason reason) { named.NotRemoved.push_back({path, reason}); });
    report.Files.ForEachKeptByUser([&](const std::wstring& path) { named.KeptByUser.push_back(path); });
    return named;
}

// The found lists of the six file categories and the pass that scans and
// removes them, as the engine keeps them.
class FileCategoryScans {
protected:
    FoundFiles& Found(int category) { return found_[category - 1]; }
    void ScanFolder(int category, const std::wstring& folder, bool recursive, const KeepList* keep = nullptr) {
        ::ScanFolder(Found(category), folder, recursive, pass_, ScanFiles::All, keep);
    }
    int RemoveFiles(const FoundFiles& list, CategoryReport* report = nullptr, const ItemTicks* ticks = nullptr) {
        return ::RemoveFiles(list, pass_, report, ticks);
    }
    // As the removal of the temporary files: the folders it empties go too.
    int RemoveFilesAndEmptiedFolders(const FoundFiles& list, const std::vector<std::wstring>& locations,
                                     CategoryReport* report, const ItemTicks* ticks = nullptr) {
        return ::RemoveFilesAndEmptiedFolders(list, locations, pass_, report, ticks);
    }

    PassControl pass_{AppMessagePump()};
    std::array<FoundFiles, 6> found_;
};

}  // namespace testsupport

// WOW64 (the x86 Program Files, the redirected system folder) exists only for
// a 32-bit process. The 64-bit build of the tests, for hosts that cannot start
// 32-bit programs, passes over what needs it.
#define SKIP_UNLESS_32BIT_PROCESS()                                          \
    if (sizeof(void*) != 4) GTEST_SKIP() << "needs a 32-bit process (WOW64)"
