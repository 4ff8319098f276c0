// Registry data as bytes and as text, both ways: the string data the
// registry stores (UTF-16 little endian), the UTF-16 files of the registry
// scripts and their backups, and the hex byte lists of a script's
// "hex(type):" lines. Pure. Each wchar_t is one UTF-16 unit (the Windows
// build's wchar_t is one; natively only its low 16 bits are written).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using ByteSpan = std::span<const uint8_t>;

// The bytes of a std::string, as they are.
inline ByteSpan BytesOf(std::string_view bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Every UTF-16 unit of the bytes, in order; a last odd byte makes no unit.
std::wstring Utf16LeUnits(ByteSpan bytes);
// The text of string data as a program reads it: its units up to the first
// null, or all of them when there is none.
std::wstring Utf16LeString(ByteSpan bytes);

// The units of the text as bytes, appended to out.
void AppendUtf16Le(std::wstring_view text, std::string& out);
// The data the registry stores for the text: its units and one null.
std::vector<uint8_t> Utf16LeStringData(std::wstring_view text);
// The bytes of a text file of these lines, every one ended by carriage
// return and line feed, with a byte-order mark: the registry scripts and
// their backups.
std::string Utf16LeTextFile(const std::vector<std::wstring>& lines);

// The value of a lower-case hex digit, or -1.
int LowerHexDigit(wchar_t ch);

// Two lower-case hex digits per byte, separated by commas ("0a,ff").
std::wstring HexByteList(ByteSpan bytes);
// The bytes of such a list, in exactly that form; nothing for any other text.
std::optional<std::vector<uint8_t>> ParseHexByteList(std::wstring_view text);

}  // namespace base
