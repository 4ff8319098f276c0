// Text files written in the system's code page or as UTF-16.
#include <windows.h>

#include <string>

#include "win32/FileSystem.h"
#include "win32/FreshFile.h"
#include "win32/Handles.h"
#include "win32/TextFiles.h"

namespace win32 {

namespace {

std::string EncodeAnsi(const std::wstring& text) {
    const UINT codePage = GetACP();
    std::string bytes;
    if (codePage == CP_UTF8) bytes = "\xEF\xBB\xBF";
    if (text.empty()) return bytes;
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return bytes;
    const size_t start = bytes.size();
    bytes.resize(start + static_cast<size_t>(size));
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[start], size,
                        nullptr, nullptr);
    return bytes;
}

std::string EncodeUtf16Le(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (wchar_t ch : text) {
        const auto unit = static_cast<unsigned>(ch) & 0xFFFFu;
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Encoded(const std::wstring& text, TextEncoding encoding) {
    return encoding == TextEncoding::Ansi ? EncodeAnsi(text) : EncodeUtf16Le(text);
}

}  // namespace

bool SaveTextFile(const std::wstring& path, const std::wstring& text, TextEncoding encoding) {
    const std::string bytes = Encoded(text, encoding);
    FileHandle file = CreateFreshFile(path, GENERIC_WRITE, 0);
    if (!file) return false;
    DWORD written = 0;
    if (bytes.empty()) return true;
    return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool TextFileHolds(const std::wstring& path, const std::wstring& text, TextEncoding encoding) {
    const std::string expected = Encoded(text, encoding);
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart != static_cast<LONGLONG>(expected.size()))
        return false;
    std::string onDisk(expected.size() + 1, '\0');  // one byte more shows a file that grew meanwhile
    DWORD read = 0;
    return ReadFile(file.get(), onDisk.data(), static_cast<DWORD>(onDisk.size()), &read, nullptr) &&
           read == expected.size() && onDisk.compare(0, read, expected) == 0;
}

}  // namespace win32
