/*
 * Converts registry data between bytes, UTF-16 text and hex lists. Reading goes through UnitAt,
 * which takes the low byte first; writing goes through AppendUtf16Le, which string data and script
 * files share, so the byte order is the same whatever the machine's own.
 */
#include "base/RegistryBytes.h"

namespace base {

namespace {

// The caller keeps unit below bytes.size() / 2; there is no check here.
wchar_t UnitAt(ByteSpan bytes, size_t unit) {
    return static_cast<wchar_t>(bytes[2 * unit] | (bytes[2 * unit + 1] << 8));
}

}  // namespace

std::wstring Utf16LeUnits(ByteSpan bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = UnitAt(bytes, i);
    return text;
}

std::wstring Utf16LeString(ByteSpan bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size() / 2; ++i) {
        const wchar_t unit = UnitAt(bytes, i);
        if (unit == L'\0') break;
        text += unit;
    }
    return text;
}

void AppendUtf16Le(std::wstring_view text, std::string& out) {
    out.reserve(out.size() + text.size() * 2);
    for (const wchar_t ch : text) {
        const auto unit = static_cast<uint32_t>(ch) & 0xFFFFu;
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
}

std::vector<uint8_t> Utf16LeStringData(std::wstring_view text) {
    std::string bytes;
    AppendUtf16Le(text, bytes);
    // The null is one UTF-16 unit, hence two bytes: empty text gives 2 bytes, "A" gives 41 00 00
    // 00.
    bytes.append(2, '\0');
    const ByteSpan data = BytesOf(bytes);
    return {data.begin(), data.end()};
}

std::string Utf16LeTextFile(const std::vector<std::wstring>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const auto& line : lines) {
        AppendUtf16Le(line, bytes);
        AppendUtf16Le(L"\r\n", bytes);
    }
    return bytes;
}

int LowerHexDigit(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
}

std::wstring HexByteList(ByteSpan bytes) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += L',';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

std::optional<std::vector<uint8_t>> ParseHexByteList(std::wstring_view text) {
    std::vector<uint8_t> bytes;
    // A list of n bytes takes 3n - 1 characters, so "0a,ff" with 5 reserves (5 + 1) / 3 = 2.
    bytes.reserve((text.size() + 1) / 3);
    while (!text.empty()) {
        // A byte after the first needs a comma before it. A trailing comma leaves fewer than two
        // digits and fails below; empty text skips the loop and gives an empty list, not nothing.
        if (!bytes.empty()) {
            if (text.front() != L',') return std::nullopt;
            text.remove_prefix(1);
        }
        if (text.size() < 2 || LowerHexDigit(text[0]) < 0 || LowerHexDigit(text[1]) < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(LowerHexDigit(text[0]) * 16 + LowerHexDigit(text[1])));
        text.remove_prefix(2);
    }
    return bytes;
}

}  // namespace base
