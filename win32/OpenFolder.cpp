#include "win32/OpenFolder.h"

#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "win32/LaterSystemCalls.h"

namespace win32 {

namespace {

// The native calls that open a name relative to a folder handle. Taken from
// ntdll at run time: every Windows version has them, not every SDK declares
// them alike. Constants under names of our own for the same reason.
using NtOpenFileCall = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, IO_STATUS_BLOCK*, ULONG, ULONG);
using NtSetInformationFileCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
using NtQueryInformationFileCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
using NtQueryVolumeInformationFileCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
using NtQueryDirectoryFileCall = LONG(NTAPI*)(HANDLE, HANDLE, void*, void*, IO_STATUS_BLOCK*, void*, ULONG, int,
                                              BOOLEAN, UNICODE_STRING*, BOOLEAN);

constexpr ULONG kNonDirectoryFile = 0x00000040;
constexpr ULONG kDeleteOnClose = 0x00001000;
constexpr ULONG kOpenReparsePoint = 0x00200000;
constexpr int kFileBasicInformation = 4;
constexpr int kFileInternalInformation = 6;
constexpr int kFileFsVolumeInformation = 1;
constexpr int kFileDispositionInformation = 13;
constexpr int kFileDirectoryInformation = 1;
constexpr int kFileIdBothDirectoryInformation = 37;

constexpr LONG kStatusAccessDenied = static_cast<LONG>(0xC0000022);
constexpr LONG kStatusObjectNameNotFound = static_cast<LONG>(0xC0000034);
constexpr LONG kStatusObjectPathNotFound = static_cast<LONG>(0xC000003A);
constexpr LONG kStatusSharingViolation = static_cast<LONG>(0xC0000043);
constexpr LONG kStatusFileLockConflict = static_cast<LONG>(0xC0000054);
constexpr LONG kStatusLockNotGranted = static_cast<LONG>(0xC0000055);
constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);
constexpr LONG kStatusFileIsADirectory = static_cast<LONG>(0xC00000BA);
constexpr LONG kStatusCannotDelete = static_cast<LONG>(0xC0000121);
constexpr LONG kStatusNotImplemented = static_cast<LONG>(0xC0000002);
constexpr LONG kStatusInvalidInfoClass = static_cast<LONG>(0xC0000003);
constexpr LONG kStatusInvalidParameter = static_cast<LONG>(0xC000000D);
constexpr LONG kStatusNotSupported = static_cast<LONG>(0xC00000BB);

struct BasicInformation {
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime;  // zero: unchanged
    ULONG FileAttributes;
};
struct DispositionInformation {
    BOOLEAN DeleteFile;
};
struct VolumeInformation {
    LARGE_INTEGER VolumeCreationTime;
    ULONG VolumeSerialNumber;
    ULONG VolumeLabelLength;
    BOOLEAN SupportsObjects;
    WCHAR VolumeLabel[MAX_PATH + 1];
};

struct NativeCalls {
    NtOpenFileCall openFile = nullptr;
    NtSetInformationFileCall setInformation = nullptr;
    NtQueryInformationFileCall queryInformation = nullptr;
    NtQueryVolumeInformationFileCall queryVolume = nullptr;
    NtQueryDirectoryFileCall queryDirectory = nullptr;

    NativeCalls() {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (!ntdll) return;
        Resolve(ntdll, "NtOpenFile", openFile);
        Resolve(ntdll, "NtSetInformationFile", setInformation);
        Resolve(ntdll, "NtQueryInformationFile", queryInformation);
        Resolve(ntdll, "NtQueryVolumeInformationFile", queryVolume);
        Resolve(ntdll, "NtQueryDirectoryFile", queryDirectory);
    }

    template <typename Call>
    static void Resolve(HMODULE ntdll, const char* name, Call& call) {
        call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
    }
};

const NativeCalls& Native() {
    static const NativeCalls calls;
    return calls;
}

Deletion DeletionOf(LONG status) {
    switch (status) {
    case 0: return Deletion::Deleted;
    case kStatusObjectNameNotFound:
    case kStatusObjectPathNotFound:
    case kStatusDeletePending:
    case kStatusFileIsADirectory: return Deletion::Gone;  // a folder there now does not count
    case kStatusSharingViolation:
    case kStatusFileLockConflict:
    case kStatusLockNotGranted: return Deletion::InUse;
    case kStatusAccessDenied:
    case kStatusCannotDelete: return Deletion::AccessDenied;
    default: return Deletion::Failed;
    }
}

// Opens the file of that name in folder; its status.
LONG OpenRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG options, FileHandle& file) {
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.data());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, 0, folder, nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    const LONG status = Native().openFile(&handle, access, &attributes, &io,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          kNonDirectoryFile | kOpenReparsePoint | options);
    if (status >= 0) file.reset(handle);
    return status;
}

// The way for a file that refused the first attempt because it is read-only:
// the attribute word goes back to archive only through the file's own
// handle, then the file is marked for deletion.
Deletion DeleteReadOnly(HANDLE folder, std::wstring_view name) {
    FileHandle file;
    const LONG opened = OpenRelative(folder, name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0, file);
    if (opened < 0) return DeletionOf(opened);
    IO_STATUS_BLOCK io = {};
    BasicInformation basic = {};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    Native().setInformation(file.get(), &io, &basic, sizeof(basic), kFileBasicInformation);
    DispositionInformation disposition = {TRUE};
    return DeletionOf(
        Native().setInformation(file.get(), &io, &disposition, sizeof(disposition), kFileDispositionInformation));
}

// Where the fields of a listed entry lie. Every kind of entry begins as the
// plain directory entry does; the one with file ids (Windows XP and later,
// most file systems) carries the short name and the id before the name.
struct EntryLayout {
    std::uint32_t nameOffset;
    std::uint32_t fileIndexOffset;  // 0: none
};
constexpr std::uint32_t kNextEntryAt = 0;
constexpr std::uint32_t kCreationTimeAt = 8;
constexpr std::uint32_t kLastWriteTimeAt = 24;
constexpr std::uint32_t kEndOfFileAt = 40;
constexpr std::uint32_t kAttributesAt = 56;
constexpr std::uint32_t kNameLengthAt = 60;

EntryLayout LayoutOf(int infoClass) {
    if (infoClass == kFileIdBothDirectoryInformation) return {104, 96};
    return {64, 0};
}

template <typename Value>
Value ReadAt(const unsigned char* bytes, std::uint32_t offset) {
    Value value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// A file system that lists no file ids answers the request for them with
// one of these; the plain entries are asked for instead.
bool RefusesEntryKind(LONG status) {
    return status == kStatusInvalidInfoClass || status == kStatusInvalidParameter ||
           status == kStatusNotImplemented || status == kStatusNotSupported;
}

bool StartsWith(const std::wstring& text, const wchar_t* start) { return text.rfind(start, 0) == 0; }

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return {};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length);
    }
    return {};
}

}  // namespace

std::wstring ExactPath(const std::wstring& path, size_t verbatimFrom) {
    if (StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\")) return path;
    if (verbatimFrom > path.size()) verbatimFrom = path.size();
    const std::wstring head = FullPath(path.substr(0, verbatimFrom));
    const std::wstring tail = path.substr(verbatimFrom);
    if (head.size() >= 3 && head[1] == L':' && head[2] == L'\\') return L"\\\\?\\" + head + tail;
    if (StartsWith(head, L"\\\\")) return L"\\\\?\\UNC\\" + head.substr(2) + tail;
    return path;
}

FolderListing::FolderListing() : batch_(new unsigned char[kBatchBytes]) {}
FolderListing::~FolderListing() = default;

void FolderListing::Start(const OpenFolder& folder) {
    folder_ = &folder;
    at_ = filled_ = 0;
    infoClass_ = kFileIdBothDirectoryInformation;
    restart_ = true;
    ended_ = false;
}

bool FolderListing::ReadBatch() {
    at_ = filled_ = 0;
    if (!folder_ || !folder_->handle_ || !Native().queryDirectory) {
        ended_ = true;
        return false;
    }
    LONG status;
    IO_STATUS_BLOCK io = {};
    for (;;) {
        io = {};
        status = Native().queryDirectory(folder_->handle_.get(), nullptr, nullptr, nullptr, &io, batch_.get(),
                                         kBatchBytes, infoClass_, FALSE, nullptr, restart_);
        if (!restart_ || infoClass_ == kFileDirectoryInformation || !RefusesEntryKind(status)) break;
        infoClass_ = kFileDirectoryInformation;
    }
    restart_ = false;
    // The end of the folder comes as a warning (no more files); an error
    // ends the listing as well: what was not read is not looked at.
    if (status < 0 || io.Information == 0) {
        ended_ = true;
        return false;
    }
    filled_ = static_cast<std::uint32_t>(io.Information < kBatchBytes ? io.Information : kBatchBytes);
    return true;
}

bool FolderListing::Next(ListedEntry& entry) {
    const EntryLayout layout = LayoutOf(infoClass_);
    for (;;) {
        if (at_ >= filled_ && (ended_ || !ReadBatch())) return false;
        const unsigned char* bytes = batch_.get() + at_;
        const std::uint32_t room = filled_ - at_;
        if (room < layout.nameOffset) {
            at_ = filled_;
            continue;
        }
        const auto next = ReadAt<ULONG>(bytes, kNextEntryAt);
        const auto nameBytes = ReadAt<ULONG>(bytes, kNameLengthAt);
        at_ = next == 0 || next > room ? filled_ : at_ + next;
        if (nameBytes == 0 || nameBytes > room - layout.nameOffset || nameBytes % sizeof(wchar_t)) continue;
        entry.name = std::wstring_view(reinterpret_cast<const wchar_t*>(bytes + layout.nameOffset),
                                       nameBytes / sizeof(wchar_t));
        entry.attributes = ReadAt<ULONG>(bytes, kAttributesAt);
        entry.size = static_cast<std::uint64_t>(ReadAt<LONGLONG>(bytes, kEndOfFileAt));
        entry.creationTime = static_cast<std::uint64_t>(ReadAt<LONGLONG>(bytes, kCreationTimeAt));
        entry.lastWriteTime = static_cast<std::uint64_t>(ReadAt<LONGLONG>(bytes, kLastWriteTimeAt));
        entry.fileIndex = std::nullopt;
        if (layout.fileIndexOffset) {
            const auto index = static_cast<std::uint64_t>(ReadAt<LONGLONG>(bytes, layout.fileIndexOffset));
            if (index != 0) entry.fileIndex = index;
        }
        return true;
    }
}

bool OpenFolder::Open(const std::wstring& exactPath, FolderSharing sharing) {
    const DWORD share =
        FILE_SHARE_READ | FILE_SHARE_WRITE | (sharing == FolderSharing::Pinned ? 0 : FILE_SHARE_DELETE);
    const DWORD access = FILE_READ_ATTRIBUTES | FILE_TRAVERSE | (sharing == FolderSharing::Removable ? DELETE : 0);
    const auto open = [&](DWORD rights) {
        handle_.reset(CreateFileW(exactPath.c_str(), rights, share, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        return static_cast<bool>(handle_);
    };
    if (sharing != FolderSharing::Pinned) return open(access);
    // The scan's: opened to be listed as well where the user may list it; a
    // folder that only lets its files be reached opens all the same (and
    // lists nothing).
    if (open(access | FILE_LIST_DIRECTORY)) return true;
    return GetLastError() == ERROR_ACCESS_DENIED && open(access);
}

bool OpenFolder::IsPlainFolder() const {
    if (!handle_ || !Native().queryInformation) return false;
    IO_STATUS_BLOCK io = {};
    BasicInformation basic = {};
    if (Native().queryInformation(handle_.get(), &io, &basic, sizeof(basic), kFileBasicInformation) < 0) return false;
    return (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::optional<std::uint64_t> OpenFolder::FileIndex() const {
    if (!handle_ || !Native().queryInformation) return std::nullopt;
    IO_STATUS_BLOCK io = {};
    LARGE_INTEGER index = {};
    if (Native().queryInformation(handle_.get(), &io, &index, sizeof(index), kFileInternalInformation) < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(index.QuadPart);
}

std::optional<std::uint32_t> OpenFolder::VolumeSerial() const {
    if (!handle_ || !Native().queryVolume) return std::nullopt;
    IO_STATUS_BLOCK io = {};
    VolumeInformation volume = {};
    const LONG status = Native().queryVolume(handle_.get(), &io, &volume, sizeof(volume), kFileFsVolumeInformation);
    constexpr LONG kStatusBufferOverflow = static_cast<LONG>(0x80000005);  // the label did not fit; the serial did
    if (status < 0 && status != kStatusBufferOverflow) return std::nullopt;
    return volume.VolumeSerialNumber;
}

Deletion OpenFolder::DeleteFile(std::wstring_view name) const {
    if (!handle_ || !Native().openFile || !Native().setInformation) return Deletion::Failed;
    if (name.empty() || name.size() > 32767 || name.find(L'\\') != std::wstring_view::npos) return Deletion::Failed;
    // Most files go with this one call, as with DeleteFileW.
    FileHandle file;
    const LONG status = OpenRelative(handle_.get(), name, DELETE, kDeleteOnClose, file);
    if (status >= 0) return Deletion::Deleted;  // gone when the handle closes
    if (status == kStatusCannotDelete || status == kStatusAccessDenied) return DeleteReadOnly(handle_.get(), name);
    return DeletionOf(status);
}

bool OpenFolder::Contains(std::wstring_view name) const {
    if (!handle_ || !Native().openFile || name.empty() || name.size() > 32767) return false;
    FileHandle file;
    return OpenRelative(handle_.get(), name, FILE_READ_ATTRIBUTES, 0, file) >= 0;
}

std::wstring OpenFolder::FinalPath() const { return handle_ ? FinalPathOf(handle_.get()) : std::wstring(); }

bool OpenFolder::RemoveIfEmpty() {
    // The system refuses to mark a folder that holds anything; the marked
    // one goes when its last handle closes.
    const bool marked = handle_ && MarkForDeletion(handle_.get());
    handle_.reset();
    return marked;
}

}  // namespace win32
