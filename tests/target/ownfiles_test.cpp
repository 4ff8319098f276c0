// The program's own files (the registry script, the undo backups, the
// cleaning logs) are never written through a link of their name, and the
// one just written is never pruned. Run by run-with-links.sh, which makes
//   C:\vltests\own\temp\Dusklatch.reg -> ..\docs\thesis.docx
// before the program starts (Wine cannot make links from a Windows program);
// hard links are made here with CreateHardLinkW.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/ExternalNames.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningLogFile.h"
#include "cleaning/PassControl.h"
#include "cleaning/RegScriptText.h"
#include "cleaning/StaleValues.h"
#include "cleaning/SystemLocations.h"
#include "support/TestSupport.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"

using namespace testsupport;

namespace {

const std::wstring kFixture = L"SOFTWARE\\VesperlockOwnFileTests";
const std::string kThesisText = "Chapter 1. Nothing may overwrite this.";

std::string ReadAll(const std::wstring& path) {
    std::string bytes;
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    char chunk[4096];
    DWORD read = 0;
    while (file && ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read) bytes.append(chunk, read);
    return bytes;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

// Stamped names for every second from now on, for files planted ahead of
// the program: whatever second it writes in, its name is taken.
std::vector<std::wstring> NamesOfTheComingSeconds(int seconds,
                                                  const std::function<std::wstring(const SYSTEMTIME&)>& nameOf) {
    std::vector<std::wstring> names;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER at{{now.dwLowDateTime, now.dwHighDateTime}};
    for (int s = 0; s < seconds; ++s, at.QuadPart += 10000000ull) {
        const FILETIME utc{at.LowPart, at.HighPart};
        FILETIME local;
        SYSTEMTIME stamp;
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &stamp);
        names.push_back(nameOf(stamp));
    }
    return names;
}

class OwnFiles : public ::testing::Test {
protected:
    void SetUp() override {
        where_ = DiscoverLocations();
        where_.SearchDirs.Clear();
        where_.WinDir = L"C:\\Windows\\";
        pass_.Begin();
        DeleteTree(HKEY_CURRENT_USER, kFixture);
        RemoveTree(RegBackupDir());
        RemoveTree(CleaningLogDir());
        DeleteFileW(RegScriptPath(where_).c_str());
        thesis_ = GetEnv(L"USERPROFILE") + L"\\Documents\\thesis.docx";
        WriteFile(thesis_, kThesisText);
    }
    void TearDown() override {
        DeleteTree(HKEY_CURRENT_USER, kFixture);
        DeleteFileW(RegScriptPath(where_).c_str());
        RemoveTree(RegBackupDir());
        RemoveTree(CleaningLogDir());
        DeleteFileW(thesis_.c_str());
    }

    // One stale value, collected by an analysis; the commit removes it.
    StaleValues& Analyzed() {
        SetString(HKEY_CURRENT_USER, kFixture + L"\\Stale", L"Gone", L"C:\\Gone\\gone.exe");
        values_ = std::make_unique<StaleValues>(where_, pass_, [] { return std::wstring(L"C"); });
        values_->ScanKey(HKEY_CURRENT_USER, L"\\" + kFixture + L"\\");
        EXPECT_EQ(values_->Count(), 1);
        return *values_;
    }
    bool StaleValueLeft() const { return ValueExists(HKEY_CURRENT_USER, kFixture + L"\\Stale", L"Gone"); }

    Locations where_;
    PassControl pass_{AppMessagePump()};
    std::unique_ptr<StaleValues> values_;
    std::wstring thesis_;
};

}  // namespace

// A hard link of the script's or a backup's name, pointing at a document,
// loses its name; the document keeps its text and the values still go.
TEST_F(OwnFiles, AHardLinkOfTheirNameLeavesItsTargetIntact) {
    const struct {
        const char* what;
        std::function<std::vector<std::wstring>()> linkNames;  // full paths to plant as links to the thesis
    } cases[] = {
        {"Dusklatch.reg in the temporary folder", [&] { return std::vector<std::wstring>{RegScriptPath(where_)}; }},
        {"the undo backup of this second",
         [&] {
             MakeDirs(RegBackupDir());
             std::vector<std::wstring> paths;
             for (const auto& name : NamesOfTheComingSeconds(90, [](const SYSTEMTIME& t) {
                      return RegBackupFileName(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
                  }))
                 paths.push_back(RegBackupDir() + L"\\" + name);
             return paths;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<std::wstring> links = c.linkNames();
        for (const auto& link : links)
            ASSERT_TRUE(CreateHardLinkW(link.c_str(), thesis_.c_str(), nullptr)) << GetLastError();
        ASSERT_EQ(ReadAll(links.front()), kThesisText) << "the link does not lead to the thesis";

        const RegCommitResult result = Analyzed().Commit();
        EXPECT_EQ(ReadAll(thesis_), kThesisText) << "written through a link";
        EXPECT_EQ(result.Status, RegCommitStatus::Imported);
        EXPECT_FALSE(StaleValueLeft());
        EXPECT_EQ(ReadAll(RegScriptPath(where_)).substr(0, 2), "\xFF\xFE") << "the script is a file of its own";
        EXPECT_EQ(ReadAll(result.BackupPath).substr(0, 2), "\xFF\xFE") << "the backup is a file of its own";
        TearDown();
    }
}

// A link that the system follows even when asked not to (a Unix link under
// Wine) cannot be removed as itself: nothing is written or imported, and the
// user is told as for a script that could not be saved.
TEST_F(OwnFiles, AScriptNameThatLeadsElsewhereIsNeitherWrittenNorImported) {
    const std::wstring docs = L"C:\\vltests\\own\\docs";
    where_.TempDir = L"C:\\vltests\\own\\temp";
    const std::wstring link = RegScriptPath(where_);
    WriteFile(docs + L"\\thesis.docx", kThesisText);
    ASSERT_EQ(ReadAll(link), kThesisText) << "run this program through run-with-links.sh";

    const RegCommitResult result = Analyzed().Commit();
    EXPECT_EQ(ReadAll(docs + L"\\thesis.docx"), kThesisText) << "written through the link";
    EXPECT_EQ(result.Status, RegCommitStatus::ScriptNotWritten);
    EXPECT_NE(result.Message.find(L"could not be saved"), std::wstring::npos);
    EXPECT_TRUE(StaleValueLeft());
}

// At start-up a leftover script is deleted; a name of it that leads
// elsewhere is not followed: the document it leads to stays.
TEST_F(OwnFiles, ALeftoverScriptGoesButNotWhatItsNameLeadsTo) {
    where_.TempDir = L"C:\\vltests\\own\\plain";
    WriteFile(RegScriptPath(where_), "Windows Registry Editor Version 5.00");
    DeleteLeftoverRegScript(where_);
    EXPECT_FALSE(IsFile(RegScriptPath(where_))) << "a leftover script stayed";

    const std::wstring docs = L"C:\\vltests\\own\\docs";
    where_.TempDir = L"C:\\vltests\\own\\temp";
    WriteFile(docs + L"\\thesis.docx", kThesisText);
    ASSERT_EQ(ReadAll(RegScriptPath(where_)), kThesisText) << "run this program through run-with-links.sh";
    DeleteLeftoverRegScript(where_);
    EXPECT_EQ(ReadAll(docs + L"\\thesis.docx"), kThesisText);
}

// Ten backups or twenty logs stamped later than now (a clock set back, a
// time-zone move, planted files): the file just written is kept, with the
// newest of the others, and the values go only with their backup in place.
TEST_F(OwnFiles, TheFileJustWrittenSurvivesLaterStampedOnes) {
    const struct {
        const char* what;
        std::wstring dir;
        size_t kept;
        std::function<std::wstring(int)> plantedName;  // the n-th later-stamped file
        std::function<std::wstring()> write;           // writes one; its path
        const char* startsWith;
    } cases[] = {
        {"undo backups", RegBackupDir(), 10,
         [](int n) { return RegBackupFileName(2099, 1, 1, 0, 0, n); },
         [&] {
             const RegCommitResult result = Analyzed().Commit();
             EXPECT_EQ(result.Status, RegCommitStatus::Imported);
             EXPECT_FALSE(StaleValueLeft());
             return result.BackupPath;
         },
         "\xFF\xFE"},
        {"cleaning logs", CleaningLogDir(), kLogsKept,
         [](int n) { return LogFileName({2099, 1, 1, 0, 0, n}); },
         [] { return WriteCleaningLog(L"/AUTO", RemovalReport{}); },
         "\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDirs(c.dir);
        std::vector<std::wstring> planted;
        for (int n = 0; n < static_cast<int>(c.kept); ++n) {
            planted.push_back(c.plantedName(n));
            WriteFile(c.dir + L"\\" + planted.back(), "planted");
        }
        const std::wstring path = c.write();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(ReadAll(path).substr(0, std::string(c.startsWith).size()), c.startsWith) << "pruned or empty";
        std::vector<std::wstring> expected(planted.begin() + 1, planted.end());
        expected.push_back(NameOf(path));
        EXPECT_EQ(Sorted(FileNamesIn(c.dir, L"*")), Sorted(expected));
    }
}
