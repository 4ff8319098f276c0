// The compact store of found files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cleaning/FoundFiles.h"

// Fills a store of found files and checks that each entry reads back unchanged by index, in the
// order added. Entries go in either through AddFolder, whose returned number is then passed to
// AddFile, or through Add with a whole path. Reading goes the other way: FolderOf leads from an
// entry to its folder's path and identity, and BuildName gives the rest. The second test repeats
// this at volume and at the limit of name length.
TEST(FoundFiles, GivesBackPathsSizesAndLocationsInTheOrderFound) {
    FoundFiles found;
    const FileIdentity tempId{0x1234ABCD, 0x0001000000000005ull}, subId{0x1234ABCD, 77};
    const uint32_t temp = found.AddFolder(L"C:\\Temp\\", 8, tempId);
    found.AddFile(temp, L"a.tmp", 5);
    const uint32_t sub = found.AddFolder(L"C:\\Temp\\sub\\", 8, subId);
    found.AddFile(sub, L"\u00e9t\u00e9.log", 0);            // one byte a character
    found.AddFile(sub, L"\u65e5\u672c.tmp", 1ull << 40);    // two bytes a character
    // The number of the first folder must stay valid after another folder was added.
    found.AddFile(temp, L"a.tmp", 7);                       // a duplicate stays
    found.Add(L"D:\\Cache\\x", 9, 3, FileIdentity{9, 9});
    found.Add(L"D:\\Cache\\y", 9, 0, FileIdentity{9, 9});   // same folder as the entry before
    found.Add(L"D:\\Cache\\z", 9);                          // the same path without an identity

    ASSERT_EQ(found.Count(), 7);
    const std::vector<std::wstring> expected = {L"C:\\Temp\\a.tmp", L"C:\\Temp\\sub\\\u00e9t\u00e9.log",
                                                L"C:\\Temp\\sub\\\u65e5\u672c.tmp", L"C:\\Temp\\a.tmp",
                                                L"D:\\Cache\\x", L"D:\\Cache\\y", L"D:\\Cache\\z"};
    EXPECT_EQ(found.Items(), expected);
    EXPECT_EQ(found[2], expected[2]);
    const std::vector<uint64_t> sizes = {5, 0, 1ull << 40, 7, 3, 0, 0};
    const std::vector<int> locations = {8, 8, 8, 8, 9, 9, 9};
    const std::vector<std::optional<FileIdentity>> identities = {tempId, subId, subId, tempId,
                                                                 FileIdentity{9, 9}, FileIdentity{9, 9}, std::nullopt};
    const std::vector<std::wstring> names = {L"a.tmp", L"\u00e9t\u00e9.log", L"\u65e5\u672c.tmp", L"a.tmp",
                                             L"x", L"y", L"z"};
    // Starts non-empty so that a BuildName that appended instead of replacing would fail.
    std::wstring name = L"left over";
    for (int i = 0; i < found.Count(); ++i) {
        EXPECT_EQ(found.Size(i), sizes[i]) << i;
        EXPECT_EQ(found.LocationLength(i), locations[i]) << i;
        EXPECT_EQ(found.Identity(found.FolderOf(i)), identities[i]) << i;
        EXPECT_EQ(found.FolderPath(found.FolderOf(i)) + names[i], expected[i]) << i;
        found.BuildName(i, name);
        EXPECT_EQ(name, names[i]) << i;
    }
    EXPECT_EQ(found.FolderOf(4), found.FolderOf(5));
    // Equal paths are not enough to share a folder: entry 6 has no identity, so it must not take
    // over that of entry 5.
    EXPECT_NE(found.FolderOf(5), found.FolderOf(6));
    EXPECT_EQ(found.Items(), expected);
    EXPECT_THROW(found.Path(7), std::out_of_range);

    found.Clear();
    EXPECT_EQ(found.Count(), 0);
    EXPECT_TRUE(found.Items().empty());
}

// Many entries and names long enough to fill several blocks of each kind.
TEST(FoundFiles, KeepsEveryEntryAcrossBlocks) {
    FoundFiles found;
    const uint32_t folder = found.AddFolder(L"C:\\Cache\\", 3, std::nullopt);
    auto nameOf = [](int i) {
        // The padding runs from 0 to 299 characters, so entry 299 is "file299" plus 299 x, 306 in
        // all.
        std::wstring name = L"file" + std::to_wstring(i) + std::wstring(static_cast<size_t>(i % 300), L'x');
        if (i % 7 == 0) name += L"\u0394";  // some wide names between narrow ones
        return name;
    };
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(found.AddFile(folder, nameOf(i), static_cast<uint64_t>(i)));
    ASSERT_EQ(found.Count(), kCount);
    std::wstring path;
    for (int i = 0; i < kCount; ++i) {
        found.BuildPath(i, path);
        ASSERT_EQ(path, L"C:\\Cache\\" + nameOf(i)) << i;
        ASSERT_EQ(found.Size(i), static_cast<uint64_t>(i));
    }
    EXPECT_TRUE(found.AddFile(folder, std::wstring(32767, L'\u0394'), 0));  // the longest name a block holds
    EXPECT_EQ(found.Path(kCount), L"C:\\Cache\\" + std::wstring(32767, L'\u0394'));
    // The limit counts characters, not bytes: these 32768 narrow ones are refused although the
    // wide name above takes more room.
    EXPECT_FALSE(found.AddFile(folder, std::wstring(32768, L'a'), 0));
    EXPECT_EQ(found.Count(), kCount + 1);
}
