// The natural order of the item list's lines: digit runs by value, case as
// paths compare, the separator first; and the order of found files, read as
// folder and name, agreeing with that of their whole paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NaturalOrder.h"
#include "cleaning/FoundFiles.h"
#include "ui/ItemOrder.h"

using base::NaturalCompare;
using base::SplitText;

namespace {

// Only the sign of a comparison carries meaning, so -7 and -1 both become -1 before two results
// are compared.
int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// Each text read as two pieces split at every place, as a folder and a name
// are: the order must not change.
void ExpectSameSplitAnywhere(const std::wstring& a, const std::wstring& b, const std::string& what) {
    const int whole = Sign(NaturalCompare(a, b));
    // Both loops run up to and including the length, so an empty first or second piece is tried
    // too. For "chunk2" and "chunk10" that makes 7 * 8 = 56 pairs, among them "chunk1" + "0",
    // where the digit run crosses the split and must still count as 10.
    for (size_t i = 0; i <= a.size(); ++i)
        for (size_t j = 0; j <= b.size(); ++j) {
            // Taking substr of a view, not of the string, makes no temporary string that a piece
            // could outlive.
            const SplitText x{std::wstring_view(a).substr(0, i), std::wstring_view(a).substr(i)};
            const SplitText y{std::wstring_view(b).substr(0, j), std::wstring_view(b).substr(j)};
            // A failed ASSERT leaves only this helper: the first bad split ends the pair, and the
            // caller goes on with its next case.
            ASSERT_EQ(Sign(NaturalCompare(x, y)), whole) << what << " split at " << i << " and " << j;
        }
}

}  // namespace

TEST(NaturalOrder, ComesBefore) {
    // Each row needs first strictly before second; a pair that compares equal fails. In "a01b" and
    // "a1c" the runs 01 and 1 have the same value, so b before c decides, though the extra zero
    // alone would put "a1c" first.
    struct Case {
        const char* why;
        std::wstring first, second;
    };
    // A hex escape takes in every hex digit after it, so a literal is broken off before a digit
    // that is meant as text, as in L"\x00e9" L"2".
    const Case cases[] = {
        {"digit runs by value", L"chunk2", L"chunk10"},
        {"one more digit", L"chunk9", L"chunk10"},
        {"runs further on", L"v1.9.2", L"v1.10.0"},
        {"leading zeros count for nothing", L"page007", L"page10"},
        {"a long run of zeros before a small number", L"v0000000000000000000000001", L"v2"},
        {"fewer leading zeros first, all else alike", L"a1", L"a01"},
        {"zero itself", L"x0", L"x00"},
        {"the rest of the name decides before the zeros", L"a01b", L"a1c"},
        {"a folder's zeros decide before what lies in it", L"v1\\b", L"v01\\a"},
        {"a folder's case decides before what lies in it", L"V\\b", L"v\\a"},
        {"beyond 64 bits", L"v18446744073709551615", L"v18446744073709551616"},
        {"longer than any integer", L"v9", L"v99999999999999999999999999999999999999"},
        {"twenty nines before one and twenty zeros", L"n99999999999999999999", L"n100000000000000000000"},
        {"case plays no part", L"Chunk1", L"chunk2"},
        {"case plays no part in letters", L"apple", L"Banana"},
        {"case decides only a tie, upper case first", L"CHUNK", L"chunk"},
        {"the shorter first", L"chunk", L"chunk1"},
        {"a folder's entries before a name that begins alike", L"Temp\\project\\z.tmp", L"Temp\\project-old.tmp"},
        {"a folder's entries before a file of its name", L"Temp\\a\\z.tmp", L"Temp\\a.tmp"},
        {"a slash is a separator too", L"Temp/a/z.tmp", L"Temp/a.tmp"},
        {"a hyphen before a number", L"file-1", L"file1"},
        {"a number before an underscore", L"file1", L"file_1"},
        {"a number before a letter", L"file1", L"fileA"},
        {"letters beyond ASCII after ASCII ones", L"zebra", L"\x00e4rger"},
        {"digits after a letter beyond ASCII", L"\x00e9t\x00e9" L"2", L"\x00e9t\x00e9" L"10"},
        {"case beyond ASCII decides only a tie", L"\x00c9t\x00e9", L"\x00e9t\x00e9"},
        {"the empty text first", L"", L"0"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(NaturalCompare(c.first, c.second), 0) << c.why;
        // The reversed call catches a comparison that answers "before" whichever way round it is
        // asked.
        EXPECT_GT(NaturalCompare(c.second, c.first), 0) << c.why << ", turned round";
        EXPECT_EQ(NaturalCompare(c.first, c.first), 0) << c.why;
        ExpectSameSplitAnywhere(c.first, c.second, c.why);
    }
}

TEST(NaturalOrder, SortsALineListAndFoundFilesAlike) {
    const std::vector<std::wstring> paths = {
        L"C:\\users\\me\\Temp\\cache\\chunk10", L"C:\\users\\me\\Temp\\cache\\chunk2",
        L"C:\\users\\me\\Temp\\cache\\Chunk1",  L"C:\\users\\me\\Temp\\cache2\\a.tmp",
        L"C:\\users\\me\\Temp\\cache-old.tmp",  L"C:\\users\\me\\Temp\\a.tmp",
        L"C:\\users\\me\\Temp\\cache\\chunk02", L"C:\\users\\me\\Temp\\cache10\\b.tmp",
        L"C:\\users\\me\\Temp\\cache\\sub\\x",
    };
    // Indexes into paths, in sorted order: a.tmp (5), then in cache Chunk1 (2), chunk2 (1),
    // chunk02 (6), chunk10 (0) and sub\x (8), then cache-old.tmp (4), cache2 (3) and cache10 (7).
    const std::vector<int> expected = {5, 2, 1, 6, 0, 8, 4, 3, 7};
    EXPECT_EQ(NaturalOrder(paths), expected);

    FoundFiles files;
    // Files are added in the order of paths, so the same indexes apply to both lists.
    for (const std::wstring& path : paths) files.Add(path, 17);
    EXPECT_EQ(NaturalOrder(files), expected) << "read as folder and name";
    EXPECT_TRUE(NaturalOrder(FoundFiles()).empty());
}
