// The program's own text files, written as lines ended by carriage return
// and line feed, each into a new file: the cleaning log, the registry script
// and its backups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/Handles.h"

namespace win32 {

enum class TextEncoding {
    Utf8,     // UTF-8 with a byte-order mark: the cleaning log
    Utf16Le,  // UTF-16 little endian with a byte-order mark: registry scripts (base::Utf16LeTextFile)
};

// The bytes of a text file of these lines.
std::string TextFileBytes(const std::vector<std::wstring>& lines, TextEncoding encoding);

// Writes the bytes into a new file (CreateFreshFile: an entry of that name is
// replaced, never written through) and flushes them. A file that could not
// be written completely is deleted again, and false returned.
bool SaveNewFile(const std::wstring& path, const std::string& bytes);

// A new text file in UTF-8 with a byte-order mark (the cleaning log),
// written line by line through a buffer of bounded size, so that a text of
// a million lines is never held whole. Created as SaveNewFile creates one;
// a file not finished, or not written completely, is deleted again.
class NewUtf8File {
public:
    NewUtf8File() = default;
    NewUtf8File(const NewUtf8File&) = delete;
    NewUtf8File& operator=(const NewUtf8File&) = delete;
    ~NewUtf8File();

    // False when the file could not be created.
    bool Create(const std::wstring& path);
    // Appends line, ended by CRLF.
    void WriteLine(const std::wstring& line);
    // Writes what is left and flushes it to the disk: false, and the file
    // deleted, when any of it could not be written.
    bool Finish();

private:
    void WriteBuffer();
    void Discard();

    std::wstring path_;
    FileHandle file_;
    std::string buffer_;
    bool failed_ = false;
};

// True when the file at path holds exactly these bytes.
bool FileHolds(const std::wstring& path, const std::string& bytes);

// The start of a plain file, read for a judgement of whether it is one of
// the program's own.
struct FileStart {
    std::string Bytes;        // its first bytes, at most as many as asked for
    uint64_t Size = 0;        // its whole size
    uint64_t LastWritten = 0;  // its last-write time, in the system's 100 ns units
};

// The first `most` bytes of the file at path, never through a link (a link
// that leads elsewhere, under Wine too, gives nothing); nothing when it is
// not a plain file or cannot be read.
std::optional<FileStart> ReadFileStart(const std::wstring& path, size_t most);

}  // namespace win32
