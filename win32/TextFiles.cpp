/*
 * Turns lines into the bytes of a text file, saves them into new files, and reads files back to
 * compare or inspect them. SaveNewFile writes a finished block in one go, while NewUtf8File
 * gathers lines in a buffer that WriteLine empties once it is full. Create must come first and
 * Finish last, because without Finish the destructor deletes the file. A failed write is
 * remembered in failed_, which keeps later lines out and makes Finish delete the file too.
 */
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

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Appends line in UTF-8, ended by CRLF.
void AppendUtf8Line(const std::wstring& line, std::string& bytes) {
    const int length = static_cast<int>(line.size());
    // The first call only measures the UTF-8 length. An empty line skips it, since
    // WideCharToMultiByte treats a length of 0 as an error, and ends up as just CRLF.
    const int size = line.empty() ? 0 : WideCharToMultiByte(CP_UTF8, 0, line.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), length, bytes.data() + start, size, nullptr, nullptr);
    }
    bytes += "\r\n";
}

std::string Utf8TextFile(const std::vector<std::wstring>& lines) {
    std::string bytes = kUtf8Mark;
    for (const auto& line : lines) AppendUtf8Line(line, bytes);
    return bytes;
}

// What a new text file holds back before it writes: a few dozen lines of a
// long log, a few system calls for a million.
constexpr size_t kWriteBufferBytes = 64 * 1024;

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    // A short write counts as a failure, so true means that the whole block was accepted.
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace

std::string TextFileBytes(const std::vector<std::wstring>& lines, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? Utf8TextFile(lines) : base::Utf16LeTextFile(lines);
}

bool SaveNewFile(const std::wstring& path, const std::string& bytes) {
    FileHandle file = CreateFreshFile(path, GENERIC_WRITE, 0);
    if (!file) return false;
    const bool ok = WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
    // The handle is closed before the delete, which an open one could block.
    file.reset();
    if (!ok) DeleteFileW(path.c_str());
    return ok;
}

NewUtf8File::~NewUtf8File() { Discard(); }

bool NewUtf8File::Create(const std::wstring& path) {
    Discard();
    file_ = CreateFreshFile(path, GENERIC_WRITE, 0);
    if (!file_) return false;
    path_ = path;
    failed_ = false;
    // The spare 1024 bytes let a short line that crosses the limit fit without the buffer growing.
    buffer_.reserve(kWriteBufferBytes + 1024);
    buffer_ = kUtf8Mark;
    return true;
}

void NewUtf8File::WriteLine(const std::wstring& line) {
    if (!file_ || failed_) return;
    AppendUtf8Line(line, buffer_);
    if (buffer_.size() >= kWriteBufferBytes) WriteBuffer();
}

void NewUtf8File::WriteBuffer() {
    if (!failed_ && !buffer_.empty()) failed_ = !WriteAll(file_.get(), buffer_);
    buffer_.clear();
}

bool NewUtf8File::Finish() {
    if (!file_) return false;
    WriteBuffer();
    const bool ok = !failed_ && FlushFileBuffers(file_.get());
    file_.reset();
    if (!ok) DeleteFileW(path_.c_str());
    path_.clear();
    // Swapping with an empty string gives the memory back, which clear() would keep.
    std::string().swap(buffer_);
    return ok;
}

void NewUtf8File::Discard() {
    // Finish resets file_, so the destructor finds nothing to delete after it.
    if (!file_) return;
    file_.reset();
    DeleteFileW(path_.c_str());
    path_.clear();
    std::string().swap(buffer_);
}

bool FileHolds(const std::wstring& path, const std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart != static_cast<LONGLONG>(bytes.size()))
        return false;
    std::string onDisk(bytes.size() + 1, '\0');  // one byte more shows a file that grew meanwhile
    DWORD read = 0;
    // With 10 bytes expected, 11 are asked for and exactly 10 must arrive.
    return ReadFile(file.get(), onDisk.data(), static_cast<DWORD>(onDisk.size()), &read, nullptr) &&
           read == bytes.size() && onDisk.compare(0, read, bytes) == 0;
}

std::optional<FileStart> ReadFileStart(const std::wstring& path, size_t most) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // The open flag gives a link itself instead of its target, so the attributes tested here are
    // the link's own.
    if (!file || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
        OpenedThroughLink(file.get(), path))
        return std::nullopt;
    FileStart start;
    start.Size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    start.LastWritten =
        (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    // The smaller value is taken in 64 bits before narrowing: a 5 GB file with most at 4096 gives
    // 4096 bytes, even where size_t has 32 bits.
    start.Bytes.assign(static_cast<size_t>(std::min<uint64_t>(start.Size, most)), '\0');
    DWORD read = 0;
    if (!ReadFile(file.get(), start.Bytes.data(), static_cast<DWORD>(start.Bytes.size()), &read, nullptr) ||
        read != start.Bytes.size())
        return std::nullopt;
    return start;
}

}  // namespace win32
