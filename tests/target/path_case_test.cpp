// One comparison of paths, the system's own ordinal one: the cases where the
// program's earlier comparisons disagreed with each other, and what the keep
// list and the location guard make of them.
#include <gtest/gtest.h>

#include <string>

#include "base/StringList.h"
#include "base/Text.h"
#include "cleaning/KeepList.h"
#include "cleaning/locations/LocationGuard.h"

namespace {

struct Spellings {
    const wchar_t* a;
    const wchar_t* b;
    bool same;  // as Windows compares file names
    // What the comparisons the program had before answered under Wine 8 in
    // an English locale: the ASCII-only fold (emptied folders, the guard),
    // the invariant locale's upper case (keep list), the user's locale
    // (duplicate locations), CharUpperBuffW (links, the guard's long forms).
    const char* before;
};

// Each wchar_t is one UTF-16 unit.
const Spellings kCases[] = {
    {L"C:\\Temp\\Caf\x00e9", L"C:\\TEMP\\CAF\x00c9", true, "ASCII only: different"},
    {L"C:\\\x0436\x0443\x0440", L"C:\\\x0416\x0423\x0420", true, "ASCII only: different"},  // Cyrillic
    {L"C:\\\x03c3\x03bf\x03c6", L"C:\\\x03a3\x039f\x03a6", true, "ASCII only: different"},  // Greek
    {L"C:\\files", L"C:\\F\x0130LES", false, "all different; a Turkish user locale upper-cases i to it"},
    {L"C:\\f\x0131les", L"C:\\FILES", false, "all different; Unicode's own upper case of it is I"},
    {L"C:\\Stra\x00dfe", L"C:\\STRASSE", false, "all different"},                         // sharp s
    {L"C:\\Stra\x00dfe", L"C:\\STRA\x1e9e" L"E", false, "all different"},                // capital sharp s
    {L"C:\\Te\x00admp", L"C:\\Temp", false, "user locale: same (the soft hyphen is ignored)"},
    {L"C:\\\x212a" L"eep", L"C:\\keep", false, "user locale: same"},                        // Kelvin sign
    {L"C:\\\x017f" L"ys", L"C:\\SYS", false, "all different"},                            // long s
    {L"C:\\\xff21", L"C:\\A", false, "all different"},                                    // full-width A
    {L"C:\\\xd801\xdc28", L"C:\\\xd801\xdc00", false, "invariant and CharUpperBuffW: same"},  // beyond the BMP
    {L"C:\\PROGRA~1", L"C:\\Program Files", false, "all different: a short name is expanded, never folded"},
};

}  // namespace

TEST(PathCase, OneOrdinalComparisonServesEveryPathAndKey) {
    for (const Spellings& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a)) + " / " + testing::PrintToString(std::wstring(c.b)) +
                     " (before: " + c.before + ")");
        EXPECT_EQ(base::SamePath(c.a, c.b), c.same);
        EXPECT_EQ(base::PathKey(c.a) == base::PathKey(c.b), c.same) << "the keys of the sets agree with the comparison";
        EXPECT_EQ(base::PathKey(c.a).size(), std::wstring(c.a).size()) << "one unit for one";
        base::StringList locations;  // the duplicate locations
        locations.Add(c.a);
        EXPECT_EQ(locations.Contains(c.b), c.same);
    }
}

TEST(PathCase, KeptFoldersAndProtectedFoldersFollowTheSameComparison) {
    for (const Spellings& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a)) + " / " + testing::PrintToString(std::wstring(c.b)));
        const std::wstring kept = std::wstring(c.a) + L"\\kept";
        const KeepList keep({{KeepKind::Folder, kept}, {KeepKind::File, std::wstring(c.a) + L"\\note.txt"}}, {});
        EXPECT_EQ(keep.ForFolder(std::wstring(c.b) + L"\\KEPT\\").All(), c.same);
        EXPECT_EQ(keep.ForFolder(std::wstring(c.b) + L"\\").Keeps(L"NOTE.TXT"), c.same);

        // A location at or above a protected folder is refused under every
        // spelling the system reads as that folder, and only under those.
        const LocationGuard guard(std::vector<std::wstring>{kept}, [](const std::wstring& p) { return p; });
        EXPECT_EQ(guard.Allows(std::wstring(c.b) + L"\\"), !c.same);
    }
}
