/*
 * Prepares and inspects the registry, files, environment and app process for the tests, largely
 * through direct Windows calls, so that a test can hold the program's own helpers against what is
 * really stored. Registry writes go through CreateKey and reads through OpenKey; writing, checking
 * and deleting a key must use the same view. Set-up functions record a test failure when a step
 * they check goes wrong, whereas queries just return false, null or empty. An ASSERT here ends
 * only the function it stands in, so the calling test runs on.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <cwchar>

#include "win32/Handles.h"
#include "win32/Registry.h"
#include "base/ExternalNames.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/StaleValues.h"
#include "wingui/MessageLoop.h"

namespace testsupport {

namespace {

// The tests remove registry values many times over; the user's second of
// pause before each import would only add up to minutes here. Set before
// main, in every program that links this support.
const bool kPauseShortened = (StaleValues::SetPauseBeforeImport(0), true);

}  // namespace

namespace {

// Windows takes the view flags as part of the access mask, hence the or. Missing keys are created,
// so this is for writers only.
win32::RegKey CreateKey(HKEY root, const std::wstring& key, REGSAM view) {
    return win32::CreateKey(root, key, KEY_ALL_ACCESS | view);
}

// Never creates the key, so a check cannot bring about what it looks for.
win32::RegKey OpenKey(HKEY root, const std::wstring& key, REGSAM view) {
    return win32::OpenKey(root, key, KEY_READ | view);
}

}  // namespace

// The size is in bytes and goes to the registry unchanged, which lets a test store text with no
// null or with one in the middle.
void SetRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type, const void* data,
                 DWORD size, REGSAM view) {
    auto handle = CreateKey(root, key, view);
    ASSERT_TRUE(handle) << "cannot create key";
    ASSERT_EQ(RegSetValueExW(handle.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}

// Makes a key under HKEY_CURRENT_USER that leads to one under HKEY_LOCAL_MACHINE. It is volatile,
// so it does not outlast the loaded hive.
void MakeRegistryLink(const std::wstring& userKey, const std::wstring& machineKey) {
    HKEY link = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, userKey.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK | KEY_WOW64_64KEY, nullptr, &link, nullptr),
              ERROR_SUCCESS);
    // A link target is an absolute kernel path stored without a terminating null: SOFTWARE\X
    // becomes \Registry\Machine\SOFTWARE\X, 28 characters and so 56 bytes.
    const std::wstring target = L"\\Registry\\Machine\\" + machineKey;
    const LSTATUS set = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                                       static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    // Closed before the result is checked, because a failing ASSERT returns at once and would leak
    // the handle.
    RegCloseKey(link);
    ASSERT_EQ(set, ERROR_SUCCESS);
}

void SetString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text, DWORD type,
               REGSAM view) {
    SetRawValue(root, key, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), view);
}

bool KeyExists(HKEY root, const std::wstring& key, REGSAM view) { return static_cast<bool>(OpenKey(root, key, view)); }

bool ValueExists(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view) {
    auto handle = OpenKey(root, key, view);
    return handle && RegQueryValueExW(handle.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Asks for the size first, then for the data. The final resize trims the buffer to what the second
// call delivered; a value without data gives true and an empty vector.
bool ReadRawValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data,
                  REGSAM view) {
    auto handle = OpenKey(root, key, view);
    DWORD size = 0;
    if (!handle || RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return RegQueryValueExW(handle.get(), name.c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS &&
           (data.resize(size), true);
}

KeyAccessRefused::KeyAccessRefused(HKEY root, const std::wstring& key, DWORD refused, REGSAM view) {
    const std::wstring path = win32::RelativeKeyPath(key);
    // Rights are checked when a key is opened, so this handle can still restore the old list
    // whatever the new one denies.
    if (RegOpenKeyExW(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC | view, &key_) != ERROR_SUCCESS) {
        key_ = nullptr;
        ADD_FAILURE() << "the key to refuse access to cannot be opened";
        return;
    }
    DWORD size = 0;
    // Called without a buffer only to learn the size. If the real read then fails, saved_ is
    // emptied, which tells the destructor that it has nothing to put back.
    RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
    saved_.resize(size);
    if (RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS) saved_.clear();
    // Everyone: the refused rights denied, everything else allowed.
    wchar_t sddl[64];
    // The denial comes first because entries are checked in order. For KEY_SET_VALUE, which is 2,
    // the text is D:(D;;0x2;;;WD)(A;;KA;;;WD).
    std::swprintf(sddl, 64, L"D:(D;;0x%lx;;;WD)(A;;KA;;;WD)", static_cast<unsigned long>(refused));
    PSECURITY_DESCRIPTOR denying = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &denying, nullptr)) {
        ADD_FAILURE() << "no security descriptor from " << testing::PrintToString(std::wstring(sddl));
        return;
    }
    EXPECT_EQ(RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, denying), ERROR_SUCCESS);
    LocalFree(denying);
}

KeyAccessRefused::~KeyAccessRefused() {
    if (!key_) return;
    if (!saved_.empty()) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data());
    RegCloseKey(key_);
}

// Windows refuses to delete a key that has subkeys, so the children go first. A missing key is no
// error, which lets tests clean up without asking.
void DeleteTree(HKEY root, const std::wstring& key, REGSAM view) {
    auto handle = OpenKey(root, key, view);
    if (!handle) return;
    for (const auto& sub : win32::SubKeyNames(handle)) DeleteTree(root, key + L"\\" + sub, view);
    // A deleted key lingers until its last handle is closed, so this one is let go first.
    handle.reset();
    using DeleteKeyEx = LSTATUS(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
    // RegDeleteKeyExW accepts a view and is looked up at run time; the fallback, RegDeleteKeyW,
    // has no such parameter.
    auto deleteKeyEx = reinterpret_cast<DeleteKeyEx>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyExW")));
    const std::wstring path = win32::RelativeKeyPath(key);
    if (deleteKeyEx)
        deleteKeyEx(root, path.c_str(), view, 0);
    else
        RegDeleteKeyW(root, path.c_str());
}

void MakeDirs(const std::wstring& path) {
    // Starting at index 3 skips the root: for C:\a\b the loop creates C:\a and the call after it
    // C:\a\b. Results are ignored, since a folder that already exists fails too.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

// Creates missing parent folders and replaces an existing file.
void WriteFile(const std::wstring& path, const std::string& content) {
    const size_t slash = path.find_last_of(L'\\');
    if (slash != std::wstring::npos) MakeDirs(path.substr(0, slash));
    win32::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << "cannot create a file, error " << GetLastError();
    DWORD written = 0;
    ::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
}

bool IsFile(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // A link to a folder must not be entered, or the files of its target would be deleted.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW data;
        win32::FindHandle find(FindFirstFileW((path + L"\\*").c_str(), &data));
        if (find) {
            do {
                const std::wstring name = data.cFileName;
                if (name != L"." && name != L"..") RemoveTree(path + L"\\" + name);
            } while (FindNextFileW(find.get(), &data));
        }
        // An open search keeps the folder in use, so it is closed before the removal.
        find.reset();
        RemoveDirectoryW(path.c_str());
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());  // a link: remove the link, not its target
    } else {
        // DeleteFileW refuses read-only files, so the attributes are reset first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
    }
}

// Empties what an earlier run left behind. The result has no trailing backslash.
std::wstring ScratchDir(const std::wstring& name) {
    const std::wstring dir = L"C:\\vltests\\scratch\\" + name;
    RemoveTree(dir);
    MakeDirs(dir);
    return dir;
}

std::wstring GetEnv(const std::wstring& name) {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer, 32768);
    // Zero means unset or empty, and both give an empty string. SetEnv mirrors this by removing
    // the variable when the value is empty.
    return length && length < 32768 ? std::wstring(buffer, length) : std::wstring();
}

void SetEnv(const std::wstring& name, const std::wstring& value) {
    SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
}

std::wstring AppPath() { return L"C:\\Vesperlock\\Vesperlock.exe"; }

HANDLE StartApp(const std::wstring& arguments) {
    // CreateProcessW may write into the command line, so it needs this modifiable string. The
    // caller owns the returned process handle.
    std::wstring commandLine = L"\"" + AppPath() + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(AppPath().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\Vesperlock",
                        &startup, &info))
        return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

ProcessResult RunApp(const std::wstring& arguments, DWORD timeoutMs) {
    ProcessResult result;
    const DWORD start = GetTickCount();
    win32::KernelHandle process(StartApp(arguments));
    if (!process) return result;
    result.finished = WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
    result.elapsedMs = GetTickCount() - start;
    // On a timeout the process is ended and exitCode keeps its initial value, so check finished
    // first.
    if (result.finished) GetExitCodeProcess(process.get(), &result.exitCode);
    else TerminateProcess(process.get(), 1);
    return result;
}

HWND WaitForMainWindow(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (HWND hwnd = FindWindowW(external::kTrayWindowClass, external::kTrayWindowCaption)) return hwnd;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// True only says that the window is gone; the process may still be running.
bool WaitForNoMainWindow(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (!FindWindowW(external::kTrayWindowClass, external::kTrayWindowCaption)) return true;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

// Takes over the handle and closes it, so the caller must not use it again. TerminateProcess
// returns before the process has ended, hence the second wait.
void EndProcess(HANDLE process) {
    if (!process) return;
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
}

PassControl::MessagePump AppMessagePump() {
    return [] { wingui::Application.ProcessMessages(); };
}

}  // namespace testsupport
