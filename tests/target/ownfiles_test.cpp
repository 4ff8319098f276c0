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
#include "base/Product.h"
#include "base/RegistryBytes.h"
#include "base/Text.h"
#include "cleaning/registry/BackupRestore.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningLogFile.h"
#include "cleaning/PassControl.h"
#include "cleaning/RemovalReport.h"
#include "cleaning/registry/RegScriptText.h"
#include "cleaning/registry/StaleValues.h"
#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"
#include "cleaning/registry/RegFiles.h"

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

// Real backups and logs beside junk planted under later names: the pruning
// counts and removes only files that read as its own, oldest first by the
// time they record (a backup's last write, a log's header), and never
// touches a file it cannot read. The files just written are kept.
TEST_F(OwnFiles, PruningTakesOnlyItsOwnFilesOldestRecordedFirst) {
    const auto setWritten = [](const std::wstring& path, WORD day) {
        const SYSTEMTIME at{2026, 12, 0, day, 10, 0, 0, 0};
        FILETIME local, utc;
        SystemTimeToFileTime(&at, &local);
        LocalFileTimeToFileTime(&local, &utc);
        win32::FileHandle file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file && SetFileTime(file.get(), nullptr, nullptr, &utc));
    };
    const BackupValue backedUp{RegRoot::CurrentUser, L"\\" + kFixture + L"\\Old\\", L"Gone", REG_SZ,
                               {L'C', 0, L':', 0, L'\\', 0, L'a', 0, L'.', 0, L'e', 0, L'x', 0, L'e', 0, 0, 0}};
    const struct {
        const char* what;
        std::wstring dir;
        size_t kept;
        std::function<std::wstring(int)> realName;    // the n-th real one (days 1 to kept)
        std::function<std::string(int)> realBytes;
        std::function<std::wstring(int)> plantedName;  // the n-th junk one, named later than any real one
        std::function<std::wstring()> write;           // writes one more; its path
    } cases[] = {
        {"undo backups", RegBackupDir(), 10,
         // Named backwards: the names say nothing of which is oldest.
         [](int n) { return RegBackupFileName(2026, 12, 31 - n, 10, 0, 0); },
         [&](int) { return base::Utf16LeTextFile(RegBackupScript({backedUp})); },
         [](int n) { return RegBackupFileName(2099, n + 1, 1, 0, 0, 0); },
         [&] {
             const RegCommitResult result = Analyzed().Commit();
             EXPECT_EQ(result.Status, RegCommitStatus::Imported);
             return result.BackupPath;
         }},
        {"cleaning logs", CleaningLogDir(), kLogsKept,
         [](int n) { return LogFileName({2026, 12, 31 - n, 10, 0, 0}); },
         [](int n) {
             const auto lines = BuildLogLines({{2026, 12, n, 10, 0, 0}, L"Version 2.1", L"/AUTO"}, {});
             std::string bytes = "\xEF\xBB\xBF";
             for (const auto& line : lines) bytes += std::string(line.begin(), line.end()) + "\r\n";
             return bytes;
         },
         [](int n) { return LogFileName({2098, 1, n + 1, 0, 0, 0}); },
         [] { return WriteCleaningLog(L"/AUTO", RemovalReport{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDirs(c.dir);
        std::vector<std::wstring> real, junk;
        for (int day = 1; day <= static_cast<int>(c.kept); ++day) {
            real.push_back(c.realName(day));
            WriteFile(c.dir + L"\\" + real.back(), c.realBytes(day));
            setWritten(c.dir + L"\\" + real.back(), static_cast<WORD>(day));
        }
        for (int n = 0; n + 1 < static_cast<int>(c.kept); ++n) {
            junk.push_back(c.plantedName(n));
            WriteFile(c.dir + L"\\" + junk.back(), "planted");
        }
        const std::wstring path = c.write();
        ASSERT_FALSE(path.empty());
        // The oldest real one (day 1) goes; every other real one and all the junk stay.
        std::vector<std::wstring> expected(real.begin() + 1, real.end());
        expected.insert(expected.end(), junk.begin(), junk.end());
        expected.push_back(NameOf(path));
        EXPECT_EQ(Sorted(FileNamesIn(c.dir, L"*")), Sorted(expected));
    }
}

// Entries planted at the names of the coming seconds (a file, a folder)
// leave the run its log all the same: it takes a copy number, and the
// entries stay as they were.
TEST_F(OwnFiles, TakenLogNamesGiveTheLogACopyNumber) {
    MakeDirs(CleaningLogDir());
    const std::vector<std::wstring> names = NamesOfTheComingSeconds(90, [](const SYSTEMTIME& t) {
        return LogFileName({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
    });
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring path = CleaningLogDir() + L"\\" + names[i];
        if (i % 2)
            MakeDirs(path);
        else
            WriteFile(path, "planted");
    }
    const std::wstring log = WriteCleaningLog(L"/AUTO", RemovalReport{});
    ASSERT_FALSE(log.empty()) << "the run was left without a log";
    EXPECT_NE(log.find(L"-2.txt"), std::wstring::npos) << testing::PrintToString(log);
    EXPECT_EQ(ReadAll(log).substr(0, 3), "\xEF\xBB\xBF");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring path = CleaningLogDir() + L"\\" + names[i];
        if (i % 2)
            EXPECT_TRUE(DirectoryExists(path)) << testing::PrintToString(names[i]);
        else
            EXPECT_EQ(ReadAll(path), "planted") << testing::PrintToString(names[i]);
    }
}

// A log longer than what is held back before writing goes to its file in
// pieces: every line whole and in order, characters of several bytes at the
// seams too, as the log's lines are.
TEST_F(OwnFiles, ALongLogIsWrittenWholeInPieces) {
    FoundFiles list;
    const uint32_t folder = list.AddFolder(L"C:\\Temp\\\x00E9t\x00E9\\", 8, std::nullopt);
    for (int i = 0; i < 5000; ++i)
        list.AddFile(folder, L"\x4E2D" + std::to_wstring(i) + std::wstring(40, L'\x00FC') + L".tmp", i);
    RemovalReport report;
    report.Of(1).Files.Begin(list);
    for (int i = 0; i < list.Count(); ++i) report.Of(1).Files.Removed(i);

    const std::wstring log = WriteCleaningLog(L"/AUTO", report);
    ASSERT_FALSE(log.empty());
    const std::string bytes = ReadAll(log);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    std::vector<std::string> written;
    for (size_t at = 3, end; at < bytes.size(); at = end + 2) {
        end = bytes.find("\r\n", at);
        written.push_back(bytes.substr(at, end - at));
    }
    const auto utf8 = [](const std::wstring& line) {
        std::string out(line.size() * 3, '\0');
        out.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                           out.data(), static_cast<int>(out.size()), nullptr, nullptr)));
        return out;
    };
    // The same lines, but for the date and the time the writer took.
    const std::vector<std::wstring> lines = BuildLogLines({{}, product::kVersionText, L"/AUTO"}, report);
    ASSERT_EQ(written.size(), lines.size());
    ASSERT_GT(bytes.size(), 500000u);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 1 && i != 2) ASSERT_EQ(written[i], utf8(lines[i])) << "line " << i;
    }
}

// A backup that is a link (under Wine a link to a file opens as the file
// itself) cannot be read, whatever it leads to; run-with-links.sh makes
//   C:\vltests\own\backups\registry-20991231-235959.reg -> ..\planted.reg
TEST_F(OwnFiles, ABackupThatIsALinkCannotBeRead) {
    const BackupValue value{RegRoot::CurrentUser, L"\\" + kFixture + L"\\Old\\", L"Gone", REG_SZ,
                            {L'C', 0, L':', 0, L'\\', 0, L'a', 0, L'.', 0, L'e', 0, L'x', 0, L'e', 0, 0, 0}};
    WriteFile(L"C:\\vltests\\own\\planted.reg", base::Utf16LeTextFile(RegBackupScript({value})));
    const RestoreRules rules{where_.WinDir, [](const std::wstring& text) { return text; }};
    EXPECT_TRUE(ReadRegBackup(L"C:\\vltests\\own\\planted.reg", rules).Values) << "the file itself reads";
    const std::vector<RegBackup> backups = ListRegBackups(L"C:\\vltests\\own\\backups", rules);
    ASSERT_EQ(backups.size(), 1u) << "run this program through run-with-links.sh";
    EXPECT_FALSE(backups[0].Values);
    EXPECT_EQ(backups[0].Why, L"it is a link, not a file the cleaning wrote");
}
