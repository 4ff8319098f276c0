// Text files written in the system's code page or as UTF-16.
#pragma once

#include <string>

namespace win32 {

enum class TextEncoding {
    Ansi,     // the system's ANSI code page; a UTF-8 code page gets a byte-order mark
    Utf16Le,  // UTF-16 little endian with a byte-order mark
};

// Writes text in the given encoding into a new file (CreateFreshFile: an
// entry of that name is replaced, never written through). Returns false when
// the file could not be written completely.
bool SaveTextFile(const std::wstring& path, const std::wstring& text, TextEncoding encoding = TextEncoding::Ansi);

// True when the file at path holds exactly what SaveTextFile writes for the text.
bool TextFileHolds(const std::wstring& path, const std::wstring& text, TextEncoding encoding = TextEncoding::Ansi);

}  // namespace win32
