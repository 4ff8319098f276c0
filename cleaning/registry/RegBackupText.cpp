/*
 * Turns the bytes of an undo backup into registry values, judges whether the cleaning could have
 * removed them, and writes values back out as script lines. A restore decodes the bytes, parses
 * the text, then asks for a refusal; the script is later built from the parsed values, not from
 * the text that was read. Parsing is all or nothing: one line out of form refuses the whole text.
 * The last routines read the time out of backup file names and order them by it.
 */
#include "cleaning/registry/RegBackupText.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/ExternalNames.h"
#include "base/RegistryBytes.h"
#include "base/Text.h"

namespace {

constexpr uint32_t kRegSz = 1;        // REG_SZ, as the system numbers it
constexpr uint32_t kRegExpandSz = 2;  // REG_EXPAND_SZ

// A line being read from left to right.
class LineReader {
public:
    explicit LineReader(std::wstring_view line) : rest_(line) {}

    bool AtEnd() const { return rest_.empty(); }
    // Consumes the part only on a full match, so after a failed Take the caller can try another
    // form at the same place, as ValueLine does with "@" and the quote.
    bool Take(std::wstring_view part) {
        if (rest_.substr(0, part.size()) != part) return false;
        rest_.remove_prefix(part.size());
        return true;
    }
    // A quoted text as QuotedRegName writes it, after its opening quote: a
    // backslash escapes only a backslash or a double quote.
    std::optional<std::wstring> QuotedText() {
        std::wstring text;
        while (!rest_.empty()) {
            const wchar_t ch = rest_.front();
            rest_.remove_prefix(1);
            if (ch == L'"') return text;
            if (ch == L'\\') {
                if (rest_.empty() || (rest_.front() != L'\\' && rest_.front() != L'"')) return std::nullopt;
                text += rest_.front();
                rest_.remove_prefix(1);
            } else {
                text += ch;
            }
        }
        return std::nullopt;  // no closing quote
    }
    // Lower-case hex digits without a leading zero, as the type tag has them.
    std::optional<uint32_t> TypeNumber() {
        size_t digits = 0;
        uint32_t number = 0;
        // Eight digits at most, so the number fits 32 bits; a ninth stays in the line and makes
        // the caller's Take of "):" fail. "1f" gives 1 * 16 + 15 = 31, "0" is accepted, "02" is
        // not.
        while (digits < rest_.size() && digits < 8 && base::LowerHexDigit(rest_[digits]) >= 0)
            number = number * 16 + static_cast<uint32_t>(base::LowerHexDigit(rest_[digits++]));
        if (digits == 0 || (digits > 1 && rest_[0] == L'0')) return std::nullopt;
        rest_.remove_prefix(digits);
        return number;
    }
    // The hex byte list that ends the line.
    std::optional<std::vector<uint8_t>> HexBytes() {
        auto bytes = base::ParseHexByteList(rest_);
        if (bytes) rest_ = {};
        return bytes;
    }

private:
    std::wstring_view rest_;
};

// The removal only ever takes values below SOFTWARE: a backup naming any
// other key was not written by it.
bool UnderSoftware(std::wstring_view path) {
    constexpr std::wstring_view kSoftware = L"\\SOFTWARE\\";
    // The closing backslash is part of the comparison, so a key whose name merely starts with
    // SOFTWARE does not match.
    return path.size() >= kSoftware.size() && base::UpperAscii(path.substr(0, kSoftware.size())) == kSoftware;
}

// "[HKEY_...\key\path\]": its root and key path; nothing for any other line.
std::optional<std::pair<RegRoot, std::wstring>> KeyLine(std::wstring_view line) {
    if (line.size() < 2 || line.front() != L'[' || line.back() != L']') return std::nullopt;
    const std::wstring_view inner = line.substr(1, line.size() - 2);
    for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        const std::wstring name = RegRootName(root);
        // The min keeps substr from throwing when the line is shorter than the root's name; the
        // comparison below then fails and the next root is tried.
        const std::wstring_view path = inner.substr(std::min(name.size(), inner.size()));
        if (inner.substr(0, name.size()) != name || path.size() < 3 || path.front() != L'\\' ||
            path.back() != L'\\' || path.find(L"\\\\") != std::wstring_view::npos || !UnderSoftware(path))
            continue;
        return std::make_pair(root, std::wstring(path));
    }
    return std::nullopt;
}

// A value line under the key given: "@=" or "\"name\"=", then "\"text\"" or
// "hex(type):bytes". Nothing for anything else (a deletion "=-" among them).
std::optional<BackupValue> ValueLine(std::wstring_view line, RegRoot root, const std::wstring& keyPath) {
    LineReader reader(line);
    // The name starts out empty and stays so for "@": an empty name stands for the key's default
    // value from here on.
    BackupValue value{root, keyPath, {}, 0, {}};
    if (!reader.Take(L"@")) {
        if (!reader.Take(L"\"")) return std::nullopt;
        auto name = reader.QuotedText();
        if (!name || name->empty()) return std::nullopt;  // the default value is written "@"
        value.Name = std::move(*name);
    }
    if (!reader.Take(L"=")) return std::nullopt;
    if (reader.Take(L"\"")) {
        const auto text = reader.QuotedText();
        if (!text || !reader.AtEnd()) return std::nullopt;
        value.Type = kRegSz;
        value.Data = base::Utf16LeStringData(*text);
        return value;
    }
    if (!reader.Take(L"hex(")) return std::nullopt;
    const auto type = reader.TypeNumber();
    if (!type || !reader.Take(L"):")) return std::nullopt;
    // The byte list takes all that is left of the line, so no AtEnd test is needed here; in the
    // quoted form above, anything after the closing quote refuses the line.
    auto bytes = reader.HexBytes();
    if (!bytes) return std::nullopt;
    value.Type = *type;
    value.Data = std::move(*bytes);
    return value;
}

}  // namespace

std::wstring DataText(const BackupValue& value) {
    if (value.Type == kRegSz || value.Type == kRegExpandSz) return base::Utf16LeString(value.Data);
    return base::HexByteList(value.Data);
}

std::optional<std::wstring> DecodeBackupBytes(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.size() % 2 != 0) return std::nullopt;
    // FF FE is the byte order mark of little-endian UTF-16. The casts matter where char is signed,
    // since 0xFF would otherwise compare as -1. A file of the mark alone decodes to an empty text,
    // which ParseRegBackup refuses.
    if (static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE) return std::nullopt;
    return base::Utf16LeUnits(base::BytesOf(bytes).subspan(2));
}

std::optional<std::vector<BackupValue>> ParseRegBackup(std::wstring_view text) {
    // Every line, the last one too, ends with CR LF.
    if (text.size() < 2 || text.substr(text.size() - 2) != L"\r\n") return std::nullopt;
    std::vector<std::wstring_view> lines;
    for (size_t start = 0; start < text.size();) {
        // This always finds a line end, because the text was checked to end with one. The last CR
        // LF closes its line and adds no empty one after it.
        const size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.front() != kRegScriptHeader) return std::nullopt;

    std::vector<BackupValue> values;
    std::set<std::wstring> seen;  // root, key and name, upper-cased: the registry ignores their case
    std::optional<std::pair<RegRoot, std::wstring>> key;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::wstring_view line = lines[i];
        // Splitting at CR LF can leave a lone CR or LF inside a line. The length of 3 is given so
        // that the null is searched for too; without it the view would end before the null.
        if (line.find_first_of(std::wstring_view(L"\r\n\0", 3)) != std::wstring_view::npos) return std::nullopt;
        if (line.empty()) continue;
        if (line.front() == L'[') {
            // The key holds for the value lines after it, across blank lines, until the next key
            // line replaces it.
            key = KeyLine(line);
            if (!key) return std::nullopt;
            continue;
        }
        if (!key) return std::nullopt;
        auto value = ValueLine(line, key->first, key->second);
        if (!value) return std::nullopt;
        const std::wstring identity = base::PathKey(RegRootName(value->Root) + value->KeyPath + L"\"" + value->Name);
        if (!seen.insert(identity).second) return std::nullopt;
        values.push_back(std::move(*value));
    }
    // A text with the header but no values gives an empty list, which is not the same as nothing:
    // it counts as a readable backup.
    return values;
}

std::optional<std::wstring> NeverRemovedReason(const BackupValue& value, const RestoreRules& rules) {
    const std::wstring place = BackupValuePlace(value);
    // With the backslash added, the settings key itself and its subkeys match, since parsed key
    // paths end in one, but a sibling whose name only begins alike does not.
    const std::wstring ownKey = base::PathKey(std::wstring(external::kSettingsKey) + L"\\");
    if (base::PathKey(value.KeyPath).rfind(ownKey, 0) == 0)
        return L"it names Vesperlock's own settings (" + place + L")";
    if (HasExcludedKeyWord(value.KeyPath)) return L"it names a key the cleaning never looks at (" + place + L")";
    if (value.Type != kRegSz && value.Type != kRegExpandSz)
        return L"it holds a value that is not text, which the cleaning never removes (" + place + L")";
    // Every letter is passed as a drive, so the judgement does not hang on which drives the
    // machine has now. The type test above must come first: for other types DataText gives a list
    // of hex bytes, not text.
    static constexpr std::wstring_view kAnyDrive = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (!PathShapeCandidates(DataText(value), kAnyDrive, rules.winDir, rules.expand))
        return L"its text does not name a program's path, which the cleaning never removes (" + place + L")";
    return std::nullopt;
}

std::optional<std::wstring> BackupRefusal(const std::vector<BackupValue>& values, const RestoreRules& rules) {
    // The first value with a reason against it refuses the whole backup; the values before it are
    // not offered either.
    for (const BackupValue& value : values)
        if (auto why = NeverRemovedReason(value, rules)) return why;
    return std::nullopt;
}

std::vector<std::wstring> RegBackupScript(const std::vector<BackupValue>& values) {
    std::vector<std::wstring> lines = {kRegScriptHeader, L""};
    for (const BackupValue& value : values) {
        // The key line is repeated for each value, even under the same key, so each value stands
        // in a block of three lines: two values give 2 + 2 * 3 = 8 lines.
        lines.push_back(RegKeyHeaderLine(value.Root, value.KeyPath));
        lines.push_back(RegRestoreLine(value.Name, value.Type, value.Data));
        lines.push_back(L"");
    }
    return lines;
}

std::optional<BackupStamp> RegBackupStamp(std::wstring_view fileName) {
    // This test has to come first: number() below indexes the digits without checking the length
    // or the characters.
    if (!IsRegBackupFileName(fileName)) return std::nullopt;
    const std::wstring_view digits = fileName.substr(std::wstring_view(external::kBackupFilePrefix).size());
    const auto number = [&](size_t at, size_t count) {
        int n = 0;
        for (size_t i = at; i < at + count; ++i) n = n * 10 + (digits[i] - L'0');
        return n;
    };
    // Year, month and day fill positions 0 to 7, position 8 is skipped, and the time fills 9 to
    // 14. The digits "07" become 0 * 10 + 7 = 7.
    const BackupStamp stamp{number(0, 4), number(4, 2), number(6, 2), number(9, 2), number(11, 2), number(13, 2)};
    // Only ranges are checked, not the calendar: day 31 passes in any month, and second 60 passes
    // as well.
    if (stamp.Month < 1 || stamp.Month > 12 || stamp.Day < 1 || stamp.Day > 31 || stamp.Hour > 23 ||
        stamp.Minute > 59 || stamp.Second > 60)
        return std::nullopt;
    return stamp;
}

std::vector<std::wstring> RegBackupsNewestFirst(std::vector<std::wstring> names) {
    // Names without a valid stamp must go before the sort, because its comparison, like
    // ListRegBackups later, dereferences the stamp unchecked. Names with equal stamps keep the
    // order they came in.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::wstring& name) { return !RegBackupStamp(name); }),
                names.end());
    std::stable_sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return *RegBackupStamp(a) > *RegBackupStamp(b);
    });
    return names;
}

std::wstring BackupValuePlace(const BackupValue& value) {
    // The key path brings its own backslashes at both ends, so the three pieces are joined without
    // a separator.
    return RegRootName(value.Root) + value.KeyPath + (value.Name.empty() ? L"(Default)" : value.Name);
}
