#include <gtest/gtest.h>

#include "cleaning/registry/PathReduction.h"

namespace {

std::wstring FakeExpand(const std::wstring& text) {
    std::wstring out = text;
    const std::wstring token = L"%SystemRoot%";
    for (size_t at; (at = out.find(token)) != std::wstring::npos;) out.replace(at, token.size(), L"C:\\Windows");
    return out;
}

std::wstring Reduce(const std::wstring& text) { return ReduceToTargetPath(text, FakeExpand); }

}  // namespace

TEST(ExtractTargetPath, ReducesCommandsAndRegistryStringsToOnePath) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Windows\\system32\\rundll32.exe C:\\Tools\\x.dll,Run", L"C:\\Windows\\system32\\rundll32.exe"},
        {L"%SystemRoot%\\system32\\shell32.dll,-21", L"C:\\Windows\\system32\\shell32.dll"},
        {L"C:\\x\\icon.ico,0", L"C:\\x\\icon.ico"},
        {L"C:\\x\\file.js,1", L"C:\\x\\file.js,"},  // three characters after the last dot
        {L"C:\\x\\file,name.txt", L"C:\\x\\file,name.txt"},
        {L"C:\\a,b", L"C:\\"},
        {L"START notepad.exe", L"notepad.exe"},
        {L"start C:\\a\\b.cmd", L"C:\\a\\b.cmd"},
        {L"\"C:\\Program Files\\App\\app.exe\" -min /x", L"C:\\Program Files\\App\\app.exe"},
        {L"C:\\Old\\player.exe -min", L"C:\\Old\\player.exe"},
        {L"", L""},
        {L"  \t \r\n", L""},
        {L"\x01 C:\\a\\b.txt \x00", L"C:\\a\\b.txt"},
        {L"C:\\A\\x.dll.bak", L"C:\\A\\x.dll.bak"},  // ".dll" does not end the name here
        {L"C:\\p\\a.bat|,x", L"C:\\p\\a.bat"},
        {L"C:\\p\\a.txt|,x", L"C:\\p\\a.txt"},
        {L"0,C:\\p\\a.ocx", L"C:\\p\\a.ocx"},  // text before the drive letter goes
        {L"x,y:abc", L"y:a"},  // the part before the comma goes, then three characters after "no dot"
        {L"C:\\Old\\app.exe,0", L"C:\\Old\\app.exe"},
        {L"c:\\old\\APP.EXE", L"c:\\old\\APP.EXE"},
        {L"C:", L"C:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reduce(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

// A known extension inside a folder name is not where the program path ends:
// the cut happens only where the extension ends a name.
TEST(ExtractTargetPath, ExtensionCountsOnlyWhereItEndsAName) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\App.DLLs\\app.exe -min", L"C:\\Program Files\\App.DLLs\\app.exe"},
        {L"C:\\Apps\\Some.Exec\\tool.bat -x", L"C:\\Apps\\Some.Exec\\tool.bat"},
        {L"C:\\Data\\old.dllcache\\tool.exe -a", L"C:\\Data\\old.dllcache\\tool.exe"},
        {L"C:\\a.exe\\b.exe", L"C:\\a.exe\\b.exe"},      // a folder named a.exe
        {L"C:\\t\\x.exe/s", L"C:\\t\\x.exe"},              // an option right after the name
        {L"C:\\t\\x.exe\tname", L"C:\\t\\x.exe"},          // a control character ends the name
        {L"C:\\t\\x.EXE,2", L"C:\\t\\x.EXE"},
        {L"C:\\t\\x.cmd.exe arg", L"C:\\t\\x.cmd.exe"},    // .EXE first, then .CMD finds no end
        {L"C:\\t\\lib.dll.exe", L"C:\\t\\lib.dll.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reduce(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

// Each place along the text where a program extension ends a name gives a
// candidate, in order; the first is the reduction's result.
TEST(ExtractTargetPath, CandidatesAreEveryPlaceWhereAProgramExtensionEndsAName) {
    using Paths = std::vector<std::wstring>;
    struct Case {
        const wchar_t* text;
        Paths candidates;
    };
    const Case cases[] = {
        {L"C:\\Tools\\Old.exe Backup\\tool.exe -x", {L"C:\\Tools\\Old.exe", L"C:\\Tools\\Old.exe Backup\\tool.exe"}},
        {L"C:\\Tools\\Setup.exe files\\inst.exe -silent",
         {L"C:\\Tools\\Setup.exe", L"C:\\Tools\\Setup.exe files\\inst.exe"}},
        {L"C:\\Tools\\My.dll tools\\t.exe -q", {L"C:\\Tools\\My.dll", L"C:\\Tools\\My.dll tools\\t.exe"}},
        {L"C:\\a\\x.bat y\\z.cmd,1 w.ocx", {L"C:\\a\\x.bat", L"C:\\a\\x.bat y\\z.cmd", L"C:\\a\\x.bat y\\z.cmd,1 w.ocx"}},
        {L"\"C:\\Program Files\\App\\app.exe\" -min", {L"C:\\Program Files\\App\\app.exe"}},
        {L"C:\\Program Files\\App.DLLs\\app.exe -min", {L"C:\\Program Files\\App.DLLs\\app.exe"}},
        {L"C:\\t\\x.cpl/s y.apl\ty.bpl", {L"C:\\t\\x.cpl", L"C:\\t\\x.cpl/s y.apl", L"C:\\t\\x.cpl/s y.apl\ty.bpl"}},
        {L"start C:\\a\\b.exe c.exe", {L"C:\\a\\b.exe", L"C:\\a\\b.exe c.exe"}},
        {L"C:\\x\\icon.ico,0", {L"C:\\x\\icon.ico"}},  // no program extension: the reduction alone
        {L"C:\\Windows\\system32\\rundll32.exe C:\\Tools\\x.dll,Run", {L"C:\\Windows\\system32\\rundll32.exe"}},
        {L"", {L""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const Paths candidates = ReduceToCandidatePaths(c.text, FakeExpand);
        EXPECT_EQ(candidates, c.candidates);
        EXPECT_EQ(candidates.front(), Reduce(c.text));
    }
}

TEST(ExtractTargetPath, ExpandsOnlyTextsWithAPercentSign) {
    int calls = 0;
    const auto counting = [&](const std::wstring& t) {
        ++calls;
        return FakeExpand(t);
    };
    EXPECT_EQ(ReduceToTargetPath(L"C:\\a\\b.exe", counting), L"C:\\a\\b.exe");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ReduceToTargetPath(L"\"%SystemRoot%\\regedit.exe\"", counting), L"C:\\Windows\\regedit.exe");
    EXPECT_EQ(calls, 1);
}
