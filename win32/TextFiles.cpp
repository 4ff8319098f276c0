#include "win32/TextFiles.h"

#include <windows.h>

#include "base/Text.h"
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

}  // namespace win32
