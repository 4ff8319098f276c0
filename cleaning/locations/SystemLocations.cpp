#include "cleaning/locations/SystemLocations.h"

#include <windows.h>
#include <sddl.h>

#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "cleaning/locations/Locations.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"
#include "win32/KnownFolders.h"
#include "win32/LaterSystemCalls.h"
#include "win32/SystemVersion.h"

namespace {

// Calls fill(buffer, size) until the text fits; fill returns the length it
// needs (counting the null) or 0 on failure.
template <typename Fill>
std::wstring GrowingRead(Fill fill, DWORD initial = MAX_PATH) {
    std::vector<wchar_t> buffer(initial);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD needed = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0) return std::wstring();
        if (needed <= buffer.size()) return std::wstring(buffer.data());
        buffer.resize(needed);
    }
    return std::wstring();
}

// The long form the system gives for a path that exists; empty when it does not.
std::wstring SystemLongPath(const std::wstring& path) {
    return GrowingRead([&](wchar_t* b, DWORD n) {
        const DWORD r = GetLongPathNameW(path.c_str(), b, n);
        return r < n ? (r ? r + 1 : 0) : r;
    });
}

// The long form of a full path: the deepest part that exists is resolved by
// the system (longOf), the rest (not there yet) is kept as written.
template <typename LongOf>
std::wstring LongFormOfExisting(const std::wstring& full, LongOf longOf) {
    std::wstring head = full, tail;
    for (int depth = 0; depth < 64 && !head.empty(); ++depth) {
        const std::wstring longHead = longOf(head);
        if (!longHead.empty()) return longHead + tail;
        const size_t cut = head.find_last_of(L'\\', head.size() >= 2 ? head.size() - 2 : 0);
        if (cut == std::wstring::npos || cut < 2) return full;
        tail = head.substr(cut + 1) + tail;
        head.resize(cut + 1);
    }
    return full;
}

class Win32SystemView : public SystemView {
public:
    std::wstring UserName() const override {
        wchar_t buffer[259];
        DWORD size = 259;
        if (!GetUserNameW(buffer, &size) || size == 0) return std::wstring();
        return std::wstring(buffer, size - 1);  // the size counts the terminating null
    }
    std::wstring ModulePath() const override { return win32::ModuleFilePath(); }
    std::wstring WindowsDir() const override {
        return GrowingRead([](wchar_t* b, DWORD n) {
            const UINT r = GetWindowsDirectoryW(b, n);
            return r < n ? (r ? r + 1 : 0) : r;
        });
    }
    std::wstring SystemDir() const override {
        return GrowingRead([](wchar_t* b, DWORD n) {
            const UINT r = GetSystemDirectoryW(b, n);
            return r < n ? (r ? r + 1 : 0) : r;
        });
    }
    std::wstring FolderPath(int csidl) const override { return win32::ShellFolderPath(csidl); }
    std::wstring Env(const std::wstring& name) const override {
        return GrowingRead([&](wchar_t* b, DWORD n) {
            SetLastError(ERROR_SUCCESS);
            const DWORD r = GetEnvironmentVariableW(name.c_str(), b, n);
            if (r == 0) return DWORD(GetLastError() == ERROR_SUCCESS ? 1 : 0);  // empty value or missing
            return r < n ? r + 1 : r;
        });
    }
    bool FolderExists(const std::wstring& path) const override { return DirectoryExists(path); }
    uint32_t LogicalDrives() const override { return GetLogicalDrives(); }
    unsigned DriveType(const std::wstring& root) const override { return GetDriveTypeW(root.c_str()); }
    std::wstring IniRead(const std::wstring& file, const std::wstring& section,
                         const std::wstring& key) const override {
        std::vector<wchar_t> buffer(1024);
        for (;;) {
            const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(),
                                                          static_cast<DWORD>(buffer.size()), file.c_str());
            if (length + 1 < buffer.size() || buffer.size() >= 65536) return std::wstring(buffer.data(), length);
            buffer.resize(buffer.size() * 4);
        }
    }
    bool IniHasSection(const std::wstring& file, const std::wstring& section) const override {
        // The key names of the section, each ended by a null; none when it is missing.
        wchar_t buffer[64] = {};
        return GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer, 64, file.c_str()) > 0;
    }
    std::wstring ExpandEnvironment(const std::wstring& text) const override {
        // A result that does not fit is not used: a truncated path must never
        // be looked up or deleted.
        wchar_t buffer[MAX_PATH] = {};
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), buffer, MAX_PATH);
        if (needed == 0 || needed > MAX_PATH) return text;
        return buffer;
    }
    std::wstring LongFullPath(const std::wstring& path) const override {
        const std::wstring full = FullPath(path);
        if (full.empty()) return full;
        return base::PathKey(LongFormOfExisting(full, SystemLongPath));
    }

    FolderKind KindOf(const std::wstring& path) const override {
        const DWORD attributes = EntryAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // The same errors as the existence test's mean "not there".
            return IsNotThereError(GetLastError()) ? FolderKind::Absent : FolderKind::Unreadable;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderKind::NotFolder;
        return attributes & FILE_ATTRIBUTE_REPARSE_POINT ? FolderKind::Link : FolderKind::Folder;
    }
    std::wstring FinalPath(const std::wstring& folder) const override {
        // Reading attributes is all the handle needs; it follows every link on the way.
        const win32::FileHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle) return std::wstring();
        const std::wstring real = win32::FinalPathOf(handle.get());
        // Windows XP cannot tell a final path; it has no symbolic links, and
        // a junction on the folder itself is refused by its attribute.
        if (real.empty() && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) return LongFullPath(folder);
        return real;
    }
    bool FileExists(const std::wstring& path) const override { return ::FileExists(path); }
    std::wstring UserSid() const override {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::wstring();
        const win32::KernelHandle owned(token);
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        if (size == 0) return std::wstring();
        std::vector<unsigned char> buffer(size);
        if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return std::wstring();
        wchar_t* text = nullptr;
        if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return std::wstring();
        std::wstring sid = text;
        LocalFree(text);
        return sid;
    }
    std::vector<std::wstring> KnownUserFolders() const override { return win32::UserContentFolders(); }

protected:
    static std::wstring FullPath(const std::wstring& path) {
        return GrowingRead([&](wchar_t* b, DWORD n) {
            const DWORD r = GetFullPathNameW(path.c_str(), n, b, nullptr);
            return r < n ? (r ? r + 1 : 0) : r;
        });
    }
};

const Win32SystemView& System() {
    static const Win32SystemView view;
    return view;
}

// The view one discovery looks through. A discovery asks for the long form
// of the same paths again and again (each location's text and the place it
// leads to, by the guard's every check, and the folders on the way to each
// of a browser's profiles), and under Wine the system resolves a long form
// by looking at every folder on the way, each time. Within one discovery a
// path's long form is asked of the system once; the memo dies with the
// discovery, so that the next one (the next analysis) sees the disk afresh.
class DiscoveryView final : public Win32SystemView {
public:
    // The discovery and its guard ask for the application-data folders both.
    std::wstring FolderPath(int csidl) const override {
        const auto known = shellFolders_.find(csidl);
        if (known != shellFolders_.end()) return known->second;
        return shellFolders_.emplace(csidl, Win32SystemView::FolderPath(csidl)).first->second;
    }
    std::wstring LongFullPath(const std::wstring& path) const override {
        const auto known = fullForms_.find(path);
        if (known != fullForms_.end()) return known->second;
        const auto longOf = [this](const std::wstring& head) {
            const auto seen = longForms_.find(head);
            if (seen != longForms_.end()) return seen->second;
            return longForms_.emplace(head, SystemLongPath(head)).first->second;
        };
        const std::wstring full = FullPath(path);
        std::wstring form = full.empty() ? full : base::PathKey(LongFormOfExisting(full, longOf));
        return fullForms_.emplace(path, std::move(form)).first->second;
    }

private:
    // Exact texts as asked: the system's answer depends on the spelling
    // ("\\?\" takes the text as it stands, a trailing dot does not).
    mutable std::unordered_map<std::wstring, std::wstring> fullForms_;
    mutable std::unordered_map<std::wstring, std::wstring> longForms_;  // empty: not there
    mutable std::unordered_map<int, std::wstring> shellFolders_;
};

}  // namespace

Locations DiscoverLocations() {
    const DiscoveryView view;
    return DiscoverLocationsIn(view, ReadWinMajorVersion());
}

Locations DiscoverLocationsLookingAfresh() { return DiscoverLocationsIn(System(), ReadWinMajorVersion()); }

LocationRules CurrentLocationRules(const Locations& where) { return LocationRules(where, System()); }

std::wstring ExpandPathVars(const std::wstring& text, const Locations& where) {
    return ExpandPathVarsIn(text, where.Wow64Mode, System());
}

std::wstring DiscoverFixedDrives() { return FixedDrivesIn(System()); }

int ReadWinMajorVersion() {
    const unsigned major = win32::RunningWindowsVersion().Major;
    return major != 0 ? static_cast<int>(major) : 7;  // unreadable: the profile layout of Vista and later
}
