// Registry data between bytes and text: the one codec of string data, script
// files and hex byte lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/RegistryBytes.h"

using namespace std::string_literals;

namespace {

// Checks the registry byte codec in both directions against literal bytes and text. Decoding is
// tried two ways on the same input, once as a string that ends at its first null and once as raw
// units; encoding is then compared byte by byte and fed back through the decoder. The literals
// carry the s suffix because their embedded nulls would otherwise cut them short.
std::vector<uint8_t> Bytes(std::string_view bytes) {
    const base::ByteSpan span = base::BytesOf(bytes);
    return {span.begin(), span.end()};
}

}  // namespace

TEST(RegistryBytes, StringDataReadsUpToTheFirstNullAndUnitsReadEverything) {
    struct Case {
        std::string bytes;
        std::wstring string, units;
    };
    const Case cases[] = {
        {""s, L"", L""},
        {"A\0"s, L"A", L"A"},
        {"A\0\0\0"s, L"A", L"A\0"s},                        // stored with its terminating null
        {"A\0\0\0B\0"s, L"A", L"A\0B"s},                    // a null inside: a program reads up to it
        {"A\0B"s, L"A", L"A"},                              // an odd last byte makes no unit
        {"\xAC\x20\x3D\xD8\x00\xDE"s, L"\x20AC\xD83D\xDE00", L"\x20AC\xD83D\xDE00"},  // euro sign, emoji's two units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::Utf16LeString(base::BytesOf(c.bytes)), c.string) << testing::PrintToString(c.bytes);
        EXPECT_EQ(base::Utf16LeUnits(base::BytesOf(c.bytes)), c.units) << testing::PrintToString(c.bytes);
    }
    // Encoding appends the terminating null itself: two characters become six bytes, the last two
    // zero.
    EXPECT_EQ(base::Utf16LeStringData(L"A\x20AC"), Bytes("A\0\xAC\x20\0\0"s));
    EXPECT_EQ(base::Utf16LeString(base::Utf16LeStringData(L"\xD83D\xDE00x")), L"\xD83D\xDE00x");
}

TEST(RegistryBytes, TextFileHasAByteOrderMarkThenEveryLineEndedByCarriageReturnAndLineFeed) {
    EXPECT_EQ(base::Utf16LeTextFile({}), "\xFF\xFE"s);
    EXPECT_EQ(base::Utf16LeTextFile({L""}), "\xFF\xFE\r\0\n\0"s);
    EXPECT_EQ(base::Utf16LeTextFile({L"A\x20AC", L"\xD83D\xDE00"}),
              "\xFF\xFE" "A\0\xAC\x20\r\0\n\0" "\x3D\xD8\x00\xDE\r\0\n\0"s);
    const std::string file = base::Utf16LeTextFile({L"x", L"\x00e9"});
    // The first two bytes are the byte order mark, which Utf16LeUnits would return as a character
    // of its own, so they are skipped.
    EXPECT_EQ(base::Utf16LeUnits(base::BytesOf(file).subspan(2)), L"x\r\n\x00e9\r\n");
}

TEST(RegistryBytes, HexByteListsAreLowerCaseCommaSeparatedPairsBothWays) {
    EXPECT_EQ(base::HexByteList(Bytes("\x00\x0a\xff"s)), L"00,0a,ff");
    EXPECT_EQ(base::HexByteList({}), L"");
    EXPECT_EQ(base::ParseHexByteList(L"00,0a,ff"), Bytes("\x00\x0a\xff"s));
    EXPECT_EQ(base::ParseHexByteList(L""), std::vector<uint8_t>{});
    // A list is refused whole, with nullopt rather than the pairs read so far; an empty list is
    // valid and gives no bytes.
    for (const wchar_t* malformed : {L"0A", L"0", L"00,", L",00", L"00,,01", L"000", L"00 ,01", L"0g"})
        EXPECT_EQ(base::ParseHexByteList(malformed), std::nullopt) << testing::PrintToString(std::wstring(malformed));
}
