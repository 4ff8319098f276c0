#include "win32/TextFiles.h"

#include <windows.h>

#include <algorithm>

#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/Handles.h"

namespace win32 {

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string Utf8TextFile(const std::vector<std::wstring>& lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& line : lines) bytes += Utf8(line) + "\r\n";
    return bytes;
}

}  // namespace

std::string TextFileBytes(const std::vector<std::wstring>& lines, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? Utf8TextFile(lines) : base::Utf16LeTextFile(lines);
}

bool SaveNewFile(const std::wstring& path, const std::string& bytes) {
    FileHandle file = CreateFreshFile(path, GENERIC_WRITE, 0);
    if (!file) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file.get());
    file.reset();
    if (!ok) DeleteFileW(path.c_str());
    return ok;
}

bool FileHolds(const std::wstring& path, const std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart != static_cast<LONGLONG>(bytes.size()))
        return false;
    std::string onDisk(bytes.size() + 1, '\0');  // one byte more shows a file that grew meanwhile
    DWORD read = 0;
    return ReadFile(file.get(), onDisk.data(), static_cast<DWORD>(onDisk.size()), &read, nullptr) &&
           read == bytes.size() && onDisk.compare(0, read, bytes) == 0;
}

std::optional<FileStart> ReadFileStart(const std::wstring& path, size_t most) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        OpenedThroughLink(file.get(), path))
        return std::nullopt;
    FileStart start;
    start.Size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    start.LastWritten =
        (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    start.Bytes.assign(static_cast<size_t>(std::min<uint64_t>(start.Size, most)), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), start.Bytes.data(), static_cast<DWORD>(start.Bytes.size()), &read, nullptr) ||
        read != start.Bytes.size())
        return std::nullopt;
    return start;
}

}  // namespace win32
