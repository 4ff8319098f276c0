// The program's own text files, written as lines ended by carriage return
// and line feed, each into a new file: the cleaning log, the registry script
// and its backups.
#pragma once

#include <string>
#include <vector>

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

// True when the file at path holds exactly these bytes.
bool FileHolds(const std::wstring& path, const std::string& bytes);

}  // namespace win32
