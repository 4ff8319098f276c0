// The lines of the keep-list window: the kind word and the path, and the
// order a user reads them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/KeepListLines.h"

namespace {

std::vector<std::wstring> Lines(const std::vector<KeepEntry>& entries) {
    std::vector<std::wstring> lines;
    for (const KeepEntry& entry : KeepListOrder(entries)) lines.push_back(KeepListLine(entry));
    return lines;
}

TEST(KeepListLines, EachLineIsTheKindATabAndWhatIsKept) {
    struct Case {
        KeepEntry entry;
        std::wstring line;
    };
    const Case cases[] = {
        {{KeepKind::File, L"C:\\Temp\\a.tmp"}, L"File\tC:\\Temp\\a.tmp"},
        {{KeepKind::Folder, L"C:\\Temp\\keep"}, L"Folder\tC:\\Temp\\keep"},
        {{KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last"}, L"Value\tHKEY_CURRENT_USER\\SOFTWARE\\Tool\\Last"},
        // The default value of a key: the key and a backslash, as stored.
        {{KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\Tool\\"}, L"Value\tHKEY_CURRENT_USER\\SOFTWARE\\Tool\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepListLine(c.entry), c.line);
}

TEST(KeepListLines, FoldersThenFilesThenValuesEachByPathWithoutRegardToCase) {
    const std::vector<KeepEntry> stored = {
        {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\b"}, {KeepKind::File, L"C:\\Temp\\b.log"},
        {KeepKind::Folder, L"D:\\Cache"},                     {KeepKind::File, L"C:\\Temp\\A.log"},
        {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\A"}, {KeepKind::Folder, L"c:\\cache"},
    };
    const std::vector<std::wstring> expected = {
        L"Folder\tc:\\cache",
        L"Folder\tD:\\Cache",
        L"File\tC:\\Temp\\A.log",
        L"File\tC:\\Temp\\b.log",
        L"Value\tHKEY_CURRENT_USER\\SOFTWARE\\A",
        L"Value\tHKEY_CURRENT_USER\\SOFTWARE\\b",
    };
    EXPECT_EQ(Lines(stored), expected);
    EXPECT_TRUE(Lines({}).empty());
}

TEST(KeepListLines, EntriesThatDifferOnlyInCaseKeepTheirStoredOrder) {
    const std::vector<KeepEntry> stored = {{KeepKind::File, L"C:\\X.TXT"}, {KeepKind::File, L"c:\\x.txt"}};
    EXPECT_EQ(Lines(stored), (std::vector<std::wstring>{L"File\tC:\\X.TXT", L"File\tc:\\x.txt"}));
}

}  // namespace
