// The installed program as a process: one copy only, the close message, the
// uninstall switch, the start-up clean-up and the unattended run's exit code.
#include <gtest/gtest.h>

#include "app/TrayApp.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningLogFile.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "win32/FileSystem.h"
#include "win32/Handles.h"
#include "win32/Registry.h"
#include "base/ExternalNames.h"

using namespace testsupport;

namespace {

const std::wstring kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kSettings = L"SOFTWARE\\Orrinvale\\Vesperlock";

// One running copy per test, ended by the test if it is still there.
class RunningCopy : public ::testing::Test {
protected:
    // The first-run wizard has been seen: a start goes straight to the tray.
    static void MarkWizardSeen() {
        const DWORD zero = 0;
        SetRawValue(HKEY_CURRENT_USER, kSettings, L"Wizard", REG_DWORD, &zero, sizeof(zero));
    }
    void StartCopy() {
        MarkWizardSeen();
        process_ = StartApp();
        ASSERT_NE(process_, nullptr);
        window_ = WaitForMainWindow();
        ASSERT_NE(window_, nullptr) << "the main window never appeared";
    }
    bool CopyEndsWithin(DWORD ms) { return WaitForSingleObject(process_, ms) == WAIT_OBJECT_0; }
    DWORD CopyExitCode() {
        DWORD code = 1234;
        GetExitCodeProcess(process_, &code);
        return code;
    }
    void TearDown() override {
        EndProcess(process_);
        WaitForNoMainWindow(5000);
    }

    HANDLE process_ = nullptr;
    HWND window_ = nullptr;
};

UINT CloseMessage() { return RegisterWindowMessageW(L"Dusklatch"); }

// Milliseconds since `start`, from the performance counter (the tick count
// is too coarse to tell 500 ms from 487).
double MsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

TEST_F(RunningCopy, MainWindowIsHiddenAndASecondCopyEndsAtOnceWithoutTouchingTheRegistry) {
    StartCopy();
    EXPECT_FALSE(IsWindowVisible(window_));
    wchar_t className[64] = {};
    GetClassNameW(window_, className, 64);
    EXPECT_STREQ(className, external::kTrayWindowClass);

    // A normal start asks whether the Run value exists, which creates the Run
    // key; the second copy must not get that far.
    DeleteTree(HKEY_CURRENT_USER, kRun);
    DeleteTree(HKEY_CURRENT_USER, kSettings);
    const ProcessResult second = RunApp(L"");
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kRun));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings));
    EXPECT_FALSE(CopyEndsWithin(0)) << "the first copy is left alone";
}

TEST_F(RunningCopy, OnlyThePostedCloseMessageWith1139EndsTheProgram) {
    StartCopy();
    PostMessageW(window_, CloseMessage(), 1138, 0);
    EXPECT_FALSE(CopyEndsWithin(1500)) << "wParam 1138 has no effect";

    DWORD_PTR result = 0;
    SendMessageTimeoutW(window_, CloseMessage(), 1139, 0, SMTO_BLOCK, 3000, &result);
    EXPECT_FALSE(CopyEndsWithin(1500)) << "a sent message does not pass the hook";

    PostMessageW(window_, CloseMessage(), 1139, 0);
    ASSERT_TRUE(CopyEndsWithin(10000));
    EXPECT_EQ(CopyExitCode(), 0u);
    EXPECT_TRUE(WaitForNoMainWindow(2000));
}

TEST_F(RunningCopy, ClosingTheMainWindowEndsTheProgram) {
    StartCopy();
    PostMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(CopyEndsWithin(10000));
    EXPECT_EQ(CopyExitCode(), 0u);
}

TEST_F(RunningCopy, UninstallRemovesTheRunValueAndPausesOnlyWhenACopyRuns) {
    // No copy running: the value goes, and there is no pause.
    SetString(HKEY_CURRENT_USER, kRun, L"Dusklatch", L"\"C:\\Vesperlock\\Vesperlock.exe\"");
    SetString(HKEY_CURRENT_USER, kRun, L"Other", L"C:\\other.exe");
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    UninstallCleanup();
    EXPECT_LT(MsSince(start), 400.0);
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kRun, L"Other"));

    // A running copy, and no Run value: nothing to remove, the copy is told
    // to exit and the routine pauses 500 ms.
    StartCopy();
    QueryPerformanceCounter(&start);
    UninstallCleanup();
    EXPECT_GE(MsSince(start), 499.0);
    EXPECT_TRUE(CopyEndsWithin(10000));
    EXPECT_EQ(CopyExitCode(), 0u);
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kRun, L"Other"));
    win32::RegRemoveValue(HKEY_CURRENT_USER, external::kRunKey, L"Other");
}

TEST_F(RunningCopy, TheUninstallSwitchEndsARunningCopyFromAnotherProcess) {
    StartCopy();
    SetString(HKEY_CURRENT_USER, kRun, L"Dusklatch", L"\"C:\\Vesperlock\\Vesperlock.exe\"");
    DeleteTree(HKEY_CURRENT_USER, kSettings);
    const ProcessResult uninstall = RunApp(L"\"  /Uninstall\t\"");
    ASSERT_TRUE(uninstall.finished);
    EXPECT_EQ(uninstall.exitCode, 0u);
    EXPECT_GE(uninstall.elapsedMs, 500u);
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kRun, L"Dusklatch"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettings)) << "uninstall leaves the settings key alone";
    EXPECT_TRUE(CopyEndsWithin(10000));
}

TEST_F(RunningCopy, AnotherSwitchStartsNormally) {
    MarkWizardSeen();
    process_ = StartApp(L"/UNINSTALLX");
    ASSERT_NE(process_, nullptr);
    EXPECT_NE(WaitForMainWindow(), nullptr);
}

TEST_F(RunningCopy, StartUpDeletesALeftoverRegistryScript) {
    const std::wstring script = GetEnv(L"TEMP") + L"\\Dusklatch.reg";
    const std::wstring otherCase = GetEnv(L"TEMP") + L"\\keep.reg";
    WriteFile(script, "Windows Registry Editor Version 5.00\r\n");
    WriteFile(otherCase);
    StartCopy();
    EXPECT_FALSE(IsFile(script));
    EXPECT_TRUE(IsFile(otherCase));
    DeleteFileW(otherCase.c_str());
}

// The one-copy rule is a lock, not only a window search: a copy that finds
// the instance lock taken ends at once even while no main window exists yet
// (the other copy is still starting), and two copies started together leave
// exactly one running.
TEST_F(RunningCopy, TheInstanceLockDecidesBeforeAnyWindowExists) {
    MarkWizardSeen();
    {
        win32::KernelHandle held(CreateMutexW(nullptr, FALSE, external::kInstanceMutexName));
        ASSERT_TRUE(held);
        const ProcessResult blocked = RunApp(L"", 10000);
        EXPECT_TRUE(blocked.finished) << "a copy started while the lock is held must end at once";
        EXPECT_EQ(FindWindowW(external::kTrayWindowClass, external::kTrayWindowCaption), nullptr);
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        HANDLE first = StartApp();
        HANDLE second = StartApp();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        ASSERT_NE(WaitForMainWindow(), nullptr);
        HANDLE both[] = {first, second};
        // One of the two ends by itself; the other keeps running.
        const DWORD ended = WaitForMultipleObjects(2, both, FALSE, 10000);
        ASSERT_LT(ended, WAIT_OBJECT_0 + 2) << "attempt " << attempt << ": neither copy ended";
        HANDLE survivor = both[1 - (ended - WAIT_OBJECT_0)];
        Sleep(500);
        EXPECT_EQ(WaitForSingleObject(survivor, 0), WAIT_TIMEOUT) << "attempt " << attempt;
        EndProcess(both[ended - WAIT_OBJECT_0]);
        EndProcess(survivor);
        ASSERT_TRUE(WaitForNoMainWindow(10000));
    }
}

// A scheduled /AUTO run that cannot write its log (a file named Logs where
// the folder belongs) still cleans, and ends with an exit code of its own,
// so that the scheduler shows it; with the folder back it logs and ends with 0.
TEST(UnattendedRun, ARunThatCannotLogStillCleansAndSaysSo) {
    const std::wstring mask = L"1000000";  // temporary files only
    SetString(HKEY_CURRENT_USER, kSettings, L"ItemsToDelete", mask);
    const std::wstring planted = GetEnv(L"TEMP") + L"\\vl-unattended.tmp";
    const std::wstring logs = CleaningLogDir();
    ASSERT_FALSE(logs.empty());
    RemoveTree(logs);
    MakeDirs(logs.substr(0, logs.rfind(L'\\')));
    WriteFile(logs, "not a folder");
    WriteFile(planted);

    const ProcessResult blocked = RunApp(L"/AUTO", 120000);
    ASSERT_TRUE(blocked.finished);
    EXPECT_EQ(blocked.exitCode, 4u);
    EXPECT_FALSE(IsFile(planted)) << "the run did not clean";
    EXPECT_TRUE(IsFile(logs));

    DeleteFileW(logs.c_str());
    WriteFile(planted);
    const ProcessResult logged = RunApp(L"/AUTO", 120000);
    ASSERT_TRUE(logged.finished);
    EXPECT_EQ(logged.exitCode, 0u);
    EXPECT_FALSE(IsFile(planted));
    EXPECT_EQ(FileNamesIn(logs, LogWildcard()).size(), 1u) << "no log was written";
    RemoveTree(logs);
}
