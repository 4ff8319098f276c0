#include "win32/LaterSystemCalls.h"

namespace win32 {

namespace {

// The address of an export, or null; looked up once per call site.
template <typename Function>
Function Export(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    if (!handle) handle = LoadLibraryW(module);
    return handle ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name))) : nullptr;
}

// GetFinalPathNameByHandleW; 0 with ERROR_CALL_NOT_IMPLEMENTED where the
// system has no such call.
DWORD FinalPathNameByHandle(HANDLE handle, wchar_t* buffer, DWORD size, DWORD flags) {
    using Call = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const Call call = Export<Call>(L"kernel32.dll", "GetFinalPathNameByHandleW");
    if (!call) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    return call(handle, buffer, size, flags);
}

}  // namespace

std::wstring FinalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            FinalPathNameByHandle(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);  // the length needed, null included
    }
}

bool MarkForDeletion(HANDLE handle) {
    // The information class is an enumeration of int size; XP's headers do not
    // declare it, nor its FileDispositionInfo (4).
    using SetInformation = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
    constexpr int kFileDispositionInfo = 4;
    static const SetInformation setInformation =
        Export<SetInformation>(L"kernel32.dll", "SetFileInformationByHandle");
    BOOLEAN deleteFile = TRUE;  // FILE_DISPOSITION_INFO and its native form hold just this
    if (setInformation) return setInformation(handle, kFileDispositionInfo, &deleteFile, sizeof(deleteFile)) != 0;
    struct IoStatus {
        union {
            LONG Status;
            PVOID Pointer;
        };
        ULONG_PTR Information;
    };
    using NtSetInformation = LONG(WINAPI*)(HANDLE, IoStatus*, PVOID, ULONG, int);
    static const NtSetInformation ntSetInformation = Export<NtSetInformation>(L"ntdll.dll", "NtSetInformationFile");
    constexpr int kFileDispositionInformation = 13;
    IoStatus status{};
    return ntSetInformation &&
           ntSetInformation(handle, &status, &deleteFile, sizeof(deleteFile), kFileDispositionInformation) >= 0;
}

HRESULT KnownFolderPath(const KNOWNFOLDERID& id, DWORD flags, PWSTR* path) {
    using Call = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static const Call call = Export<Call>(L"shell32.dll", "SHGetKnownFolderPath");
    *path = nullptr;
    return call ? call(id, flags, nullptr, path) : E_NOTIMPL;
}

}  // namespace win32
