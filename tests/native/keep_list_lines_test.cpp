// The lines of the keep-list window: the kind word and the path, and the
// order a user reads them in; the folder "Always keep folder" offers, never
// one that keeps a whole cleaned place.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "base/Text.h"
#include "cleaning/Categories.h"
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

// One location per file category, as a machine's discovery gives them (with
// their trailing backslash); Temp has two.
Locations SomeLocations() {
    Locations where;
    where.TempDirs.Add(L"C:\\users\\ann\\Temp\\");
    where.TempDirs.Add(L"C:\\users\\ann\\AppData\\Local\\Temp\\");
    where.IECacheDirs.Add(L"C:\\users\\ann\\AppData\\Local\\Microsoft\\Windows\\INetCache\\");
    where.FirefoxCacheDirs.Add(L"C:\\users\\ann\\AppData\\Local\\Mozilla\\Firefox\\Profiles\\x.default\\cache2\\");
    where.ChromeCacheDirs.Add(L"C:\\users\\ann\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Cache\\");
    where.EdgeCacheDirs.Add(L"C:\\users\\ann\\AppData\\Local\\Microsoft\\Edge\\User Data\\Default\\Cache\\");
    where.RecentDir = L"C:\\users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Recent\\";
    return where;
}

std::wstring Parent(std::wstring folder) {
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// The offer of every file category's every location: a file at its top, one
// a folder deeper, one in a look-alike sibling, one in the folder above;
// the location itself and the folder above it as folder entries.
TEST(KeepFolderOffer, NeverAFolderAtOrAboveACleanedPlace) {
    const Locations where = SomeLocations();
    const std::vector<std::wstring> places = CleanedPlaces(where);
    int located = 0;
    for (int k = 1; k <= kCategoryCount; ++k) {
        for (const std::wstring& location : categories::FoldersOf(where, k)) {
            ++located;
            const std::wstring bare = location.substr(0, location.size() - 1);
            SCOPED_TRACE(testing::Message() << "category " << k << ", " << testing::PrintToString(bare));
            struct Case {
                std::wstring file;
                std::optional<std::wstring> offered;
            };
            const Case cases[] = {
                {bare + L"\\a.tmp", std::nullopt},
                {bare + L"\\project\\a.tmp", bare + L"\\project"},
                {bare + L"\\project\\deep\\b.log", bare + L"\\project\\deep"},
                {bare + L"2\\a.tmp", bare + L"2"},
                {Parent(location) + L"\\a.tmp", std::nullopt},
                {base::PathKey(bare) + L"/a.tmp", std::nullopt},
            };
            for (const Case& c : cases)
                EXPECT_EQ(FolderToOfferKeeping(c.file, places), c.offered) << testing::PrintToString(c.file);
            EXPECT_TRUE(KeepsAWholePlace(bare, places));
            EXPECT_TRUE(KeepsAWholePlace(location, places));
            EXPECT_TRUE(KeepsAWholePlace(Parent(location), places));
            EXPECT_FALSE(KeepsAWholePlace(bare + L"\\project", places));
            EXPECT_FALSE(KeepsAWholePlace(bare + L"2", places));
        }
    }
    EXPECT_EQ(located, 7) << "every file category's locations were tried";
    EXPECT_TRUE(KeepsAWholePlace(L"C:\\", places)) << "a drive's root lies above them all";
    EXPECT_FALSE(KeepsAWholePlace(L"", places));
    EXPECT_FALSE(KeepsAWholePlace(L"D:\\users", places));
    EXPECT_EQ(FolderToOfferKeeping(L"a.tmp", places), std::nullopt) << "no folder at all";
}

// A location may lie inside another (TEMP as Local\Temp\2 on a terminal
// server, often in short form) and be spelled other than the scan of the
// outer one lists it: the offered folder must keep none of them as the keep
// list reads folders (short names expanded, trailing dots and spaces off,
// runs of separators as one).
std::wstring ExpandSessionShortNames(const std::wstring& path) {
    std::wstring expanded = path;
    for (const auto& [shortName, longName] : {std::pair<std::wstring, std::wstring>{L"ANNMAR~1", L"annmarie"},
                                              std::pair<std::wstring, std::wstring>{L"SESSIO~1", L"Session 2"}})
        if (const size_t at = base::PathKey(expanded).find(shortName); at != std::wstring::npos)
            expanded.replace(at, shortName.size(), longName);
    return expanded == path ? std::wstring() : expanded;
}

TEST(KeepFolderOffer, NeverAFolderTheKeepListReadsAsANestedLocation) {
    const std::wstring local = L"C:\\users\\ann\\AppData\\Local\\Temp\\";
    struct Case {
        std::wstring innerLocation;  // TEMP, inside Local\Temp
        std::wstring file;           // as the scan of Local\Temp lists it
        std::optional<std::wstring> offered;
    };
    const Case cases[] = {
        {local + L"2\\", local + L"2\\a.tmp", std::nullopt},
        {local + L"2\\", local + L"2\\sub\\a.tmp", local + L"2\\sub"},
        {local + L"2\\", local + L"3\\a.tmp", local + L"3"},
        {L"C:\\users\\ANNMAR~1\\AppData\\Local\\Temp\\2\\", L"C:\\users\\annmarie\\AppData\\Local\\Temp\\2\\a.tmp",
         std::nullopt},
        {local + L"SESSIO~1\\", local + L"Session 2\\a.tmp", std::nullopt},
        {local + L"2\\", local + L"2.\\a.tmp", std::nullopt},
        {local + L"2\\", local + L"2 \\a.tmp", std::nullopt},
        {local + L"2\\", local + L"2. .\\a.tmp", std::nullopt},
        {local + L"\\2\\", local + L"2\\a.tmp", std::nullopt},
        {local + L".\\2\\", local + L"2\\a.tmp", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.innerLocation) + " / " + testing::PrintToString(c.file));
        Locations where;
        where.TempDirs.Add(c.innerLocation);
        where.TempDirs.Add(local);
        const std::vector<std::wstring> places = CleanedPlaces(where);
        const std::optional<std::wstring> offered = FolderToOfferKeeping(c.file, places, &ExpandSessionShortNames);
        EXPECT_EQ(offered, c.offered);
        if (!offered) continue;
        const KeepList kept({{KeepKind::Folder, *offered}}, &ExpandSessionShortNames);
        for (const std::wstring& place : places) EXPECT_FALSE(kept.ForFolder(place).All()) << testing::PrintToString(place);
    }
}

TEST(KeepFolderOffer, TheMenuItemAndTheKeepListRowNameTheFolder) {
    const std::vector<std::wstring> places = CleanedPlaces(SomeLocations());
    EXPECT_EQ(KeepFolderMenuText(L"C:\\users\\ann\\Temp\\project"), L"Always keep folder \"project\"");
    EXPECT_EQ(KeepFolderMenuText(L"C:\\users\\ann\\Temp\\project\\"), L"Always keep folder \"project\"");
    struct Case {
        KeepEntry entry;
        std::wstring line;
    };
    const Case cases[] = {
        {{KeepKind::Folder, L"C:\\users\\ann\\Temp"},
         L"Folder\tC:\\users\\ann\\Temp  (keeps all of Temp: nothing in it is cleaned)"},
        {{KeepKind::Folder, L"c:\\USERS\\ann\\appdata\\local\\"},
         L"Folder\tc:\\USERS\\ann\\appdata\\local\\  (keeps all of local: nothing in it is cleaned)"},
        {{KeepKind::Folder, L"C:\\users\\ann\\Temp\\project"}, L"Folder\tC:\\users\\ann\\Temp\\project"},
        {{KeepKind::File, L"C:\\users\\ann\\Temp"}, L"File\tC:\\users\\ann\\Temp"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepListLine(c.entry, places), c.line);
}

}  // namespace
