// Every deletion and undo line, read back by a parser of the .reg format,
// gives the same name, type and bytes; a script file decodes to its lines.
#include <optional>

#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/RegScriptText.h"
#include "fuzz/FuzzInput.h"

namespace {

struct ParsedLine {
    std::wstring name;  // empty for "@"
    bool deletion = false;
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// "name" in quoted form, starting at pos; pos ends after the closing quote.
std::optional<std::wstring> ReadQuoted(const std::wstring& line, size_t& pos) {
    // On failure pos may already have moved, so a caller has to give up on the line.
    if (pos >= line.size() || line[pos] != L'"') return std::nullopt;
    std::wstring out;
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] == L'"') {
            ++pos;
            return out;
        }
        if (line[pos] == L'\\') {
            // A backslash may only precede another backslash or a quote, and the escaped character
            // is then added below: "a\"b" reads as a"b. Any other escape makes the line invalid.
            if (++pos >= line.size() || (line[pos] != L'\\' && line[pos] != L'"')) return std::nullopt;
        }
        out += line[pos];
    }
    return std::nullopt;
}

// Upper-case digits are refused, which holds the written lines to lower-case hex.
int HexDigit(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    return -1;
}

// Splits a line into name, equals sign and one of three values: a lone minus, quoted text or hex
// bytes. Anything left over or malformed gives nullopt.
std::optional<ParsedLine> ParseValueLine(const std::wstring& line) {
    ParsedLine parsed;
    size_t pos = 0;
    if (line.rfind(L"@=", 0) == 0) {
        // Stops on the equals sign, so that the check below serves both name forms.
        pos = 1;
    } else {
        auto name = ReadQuoted(line, pos);
        // An unnamed value has to be written as @, so an empty quoted name is an error.
        if (!name || name->empty()) return std::nullopt;
        parsed.name = *name;
    }
    if (pos >= line.size() || line[pos++] != L'=') return std::nullopt;
    const std::wstring rest = line.substr(pos);
    if (rest == L"-") {
        parsed.deletion = true;
        return parsed;
    }
    if (!rest.empty() && rest[0] == L'"') {
        size_t at = 0;
        auto text = ReadQuoted(rest, at);
        if (!text || at != rest.size()) return std::nullopt;
        // Quoted text stands for type 1 (REG_SZ), stored as UTF-16 little endian with a closing
        // null: "A" becomes the bytes 41 00 00 00.
        parsed.type = 1;
        for (wchar_t ch : *text) {
            parsed.data.push_back(static_cast<uint8_t>(ch & 0xFF));
            parsed.data.push_back(static_cast<uint8_t>((ch >> 8) & 0xFF));
        }
        parsed.data.push_back(0);
        parsed.data.push_back(0);
        return parsed;
    }
    if (rest.rfind(L"hex(", 0) != 0) return std::nullopt;
    size_t at = 4;
    uint64_t type = 0;
    for (; at < rest.size() && HexDigit(rest[at]) >= 0; ++at) type = type * 16 + static_cast<uint64_t>(HexDigit(rest[at]));
    // Needs at least one type digit, and the type has to fit the 32 bits of the field.
    if (at == 4 || rest.compare(at, 2, L"):") != 0 || type > 0xFFFFFFFFu) return std::nullopt;
    parsed.type = static_cast<uint32_t>(type);
    // Each round takes two digits and the comma after them: hex(2):41,00 gives type 2 and the
    // bytes 41 00. With nothing after the colon the data stays empty, which is valid.
    for (at += 2; at < rest.size();) {
        if (at + 2 > rest.size() || HexDigit(rest[at]) < 0 || HexDigit(rest[at + 1]) < 0) return std::nullopt;
        parsed.data.push_back(static_cast<uint8_t>(HexDigit(rest[at]) * 16 + HexDigit(rest[at + 1])));
        at += 2;
        if (at < rest.size() && rest[at++] != L',') return std::nullopt;
        // The comma just consumed was the last character, so no byte follows it.
        if (at == rest.size() && rest.back() == L',') return std::nullopt;
    }
    return parsed;
}

std::vector<std::wstring> DecodeScript(const std::string& bytes) {
    // The file has to start with the UTF-16 little endian byte order mark and hold whole two-byte
    // characters.
    FUZZ_CHECK(bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0 && bytes.size() % 2 == 0);
    std::wstring text;
    for (size_t i = 2; i < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // The last line needs its line break too; text after the final break would leave start short
    // of the end.
    FUZZ_CHECK(start == text.size());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t type = data[0] % 12;  // the registry's types and a few unknown ones
    const std::vector<std::wstring> pieces = fuzz::Pieces(data + 1, size - 1);
    const std::wstring name = pieces[0];
    std::vector<uint8_t> bytes;
    if (pieces.size() > 1)
        for (wchar_t ch : pieces[1]) {
            bytes.push_back(static_cast<uint8_t>(ch & 0xFF));
            bytes.push_back(static_cast<uint8_t>(ch >> 8));
        }
    // One extra byte makes the length odd, which no UTF-16 text has, so the undo line has to keep
    // raw bytes exactly.
    if (pieces.size() > 2 && !pieces[2].empty()) bytes.push_back(static_cast<uint8_t>(pieces[2][0]));  // odd lengths

    // A name that breaks its line cannot be read back from a single line, so the round trip is
    // required only of the others.
    if (!BreaksScriptLine(name)) {
        const auto deletion = ParseValueLine(RegDeletionLine(name));
        FUZZ_CHECK(deletion && deletion->deletion && deletion->name == name);
        const auto restore = ParseValueLine(RegRestoreLine(name, type, bytes));
        FUZZ_CHECK(restore && !restore->deletion && restore->name == name);
        // Fails if a value of another type, or text without its closing null, were written in
        // quotes, because the parser would return type 1 and an added null.
        FUZZ_CHECK(restore->type == type && restore->data == bytes);
        const std::vector<std::wstring> lines = {kRegScriptHeader, L"", RegDeletionLine(name),
                                                 RegRestoreLine(name, type, bytes), L""};
        // The empty entries check that blank lines survive the trip through the file, including
        // the one at its end.
        FUZZ_CHECK(DecodeScript(base::Utf16LeTextFile(lines)) == lines);
    }
    return 0;
}
