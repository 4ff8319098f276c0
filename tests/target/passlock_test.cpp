// The pass lock between the window and another copy's pass (an unattended
// run), with the real named mutex held by another thread: the window's
// Analyze and Remove start nothing while it is held, and "Shutdown" waits,
// with the thread's messages still handled, until it is released.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "base/ExternalNames.h"
#include "cleaning/Locations.h"
#include "cleaning/RunLocks.h"
#include "support/TestSupport.h"
#include "ui/CleanerEngine.h"
#include "ui/CleanerPasses.h"
#include "win32/Handles.h"

using namespace testsupport;

namespace {

// Another copy in the middle of a pass: a thread that holds the pass lock
// until it is let go.
class OtherCopysPass {
public:
    OtherCopysPass()
        : held_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), letGo_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          thread_(CreateThread(nullptr, 0, &Hold, this, 0, nullptr)) {
        WaitForSingleObject(held_.get(), 5000);
    }
    ~OtherCopysPass() {
        LetGo();
        WaitForSingleObject(thread_.get(), 5000);
    }
    void LetGo() { SetEvent(letGo_.get()); }

private:
    static DWORD WINAPI Hold(void* param) {
        auto& self = *static_cast<OtherCopysPass*>(param);
        const NamedLock lock(external::kPassMutexName, INFINITE);
        SetEvent(self.held_.get());
        WaitForSingleObject(self.letGo_.get(), INFINITE);
        return 0;
    }
    win32::KernelHandle held_, letGo_, thread_;
};

// True when another thread could take the pass lock right now.
bool FreeForAnotherThread() {
    struct Try {
        static DWORD WINAPI Run(void*) { return NamedLock(external::kPassMutexName, 0).Held() ? 1 : 0; }
    };
    win32::KernelHandle thread(CreateThread(nullptr, 0, &Try::Run, nullptr, 0, nullptr));
    WaitForSingleObject(thread.get(), 5000);
    DWORD code = 0;
    GetExitCodeThread(thread.get(), &code);
    return code == 1;
}

// The window's side of the passes with the real lock of a cleaner engine,
// and nothing to clean.
class LockHost : public CleanerHost {
public:
    explicit LockHost(CleanerEngine& engine) : engine_(engine) {}
    int scans = 0, powerOffs = 0, told = 0;
    bool lockFreeDuringScan = true;

    std::wstring ReloadMask() override { return L"1111111"; }
    std::wstring CurrentMask() override { return L"1111111"; }
    void ClearFoundLists() override {}
    void ScanCategory(int) override {
        ++scans;
        lockFreeDuringScan = lockFreeDuringScan && FreeForAnotherThread();
    }
    void ScanRegistry() override {}
    int FoundCount(int) override { return 0; }
    int RemoveCategory(int) override { return 0; }
    std::optional<int> CommitRegistry() override { return std::nullopt; }
    void Pump() override {}
    bool ConfirmCancel() override { return true; }
    void PowerOff() override { ++powerOffs; }
    void ViewChanged() override {}
    bool TakePassLock() override { return engine_.TakePassLock(); }
    bool WaitForPassLock() override { return engine_.WaitForPassLock(kUnattendedWaitMs); }
    void ReleasePassLock() override { engine_.ReleasePassLock(); }
    void ReportOtherCopyCleaning() override { ++told; }

private:
    CleanerEngine& engine_;
};

class PassLock : public ::testing::Test {
protected:
    Locations where_;
    CleanerEngine engine_{where_, AppMessagePump()};
    LockHost host_{engine_};
    CleanerPasses passes_{host_, engine_.Pass()};
};

// What a timer message does while "Shutdown" waits: only a wait that keeps
// handling messages ever sees it.
OtherCopysPass* copyToLetGo = nullptr;
PassControl* waitToGiveUp = nullptr;
void CALLBACK LetTheOtherCopyGo(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    copyToLetGo->LetGo();
}
void CALLBACK GiveUpTheWait(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    waitToGiveUp->Stop();  // "Stop", then Yes to "Cancel operation?"
}

}  // namespace

TEST_F(PassLock, AnalyzeAndRemoveStartNothingWhileAnotherCopysPassHoldsIt) {
    passes_.ShowForm();
    {
        OtherCopysPass other;
        ASSERT_FALSE(FreeForAnotherThread());
        passes_.OnActionButton();
        EXPECT_EQ(host_.told, 1);
        EXPECT_EQ(host_.scans, 0) << "the window analyzed beside another copy's pass";
        EXPECT_EQ(passes_.PassCounter(), 1);
    }
    passes_.OnActionButton();
    EXPECT_EQ(host_.told, 1);
    EXPECT_EQ(host_.scans, 6);
    EXPECT_FALSE(host_.lockFreeDuringScan) << "the window's own pass must hold the lock";
    EXPECT_TRUE(FreeForAnotherThread()) << "the lock is let go after the pass";

    OtherCopysPass other;  // the next press would remove
    passes_.OnActionButton();
    EXPECT_EQ(host_.told, 2);
    EXPECT_EQ(passes_.PassCounter(), 2);
}

TEST_F(PassLock, ShutdownWaitsForTheOtherPassWithMessagesHandledThenRuns) {
    OtherCopysPass other;
    copyToLetGo = &other;
    SetTimer(nullptr, 0, 300, &LetTheOtherCopyGo);
    passes_.Action = AutoAction::CleanAndPowerOff;
    passes_.ShowForm();
    const ULONGLONG start = GetTickCount64();
    passes_.OnAutoActionTimer();
    const ULONGLONG waited = GetTickCount64() - start;

    EXPECT_GE(waited, 250u);
    EXPECT_LT(waited, 10000u) << "the wait did not see the message that let the other copy go";
    EXPECT_EQ(host_.scans, 6);
    EXPECT_EQ(host_.powerOffs, 1);
    EXPECT_EQ(host_.told, 0);
    EXPECT_TRUE(FreeForAnotherThread());
}

TEST_F(PassLock, AShutdownWaitGivenUpStartsNothing) {
    OtherCopysPass other;
    waitToGiveUp = &engine_.Pass();
    SetTimer(nullptr, 0, 200, &GiveUpTheWait);
    passes_.Action = AutoAction::CleanAndPowerOff;
    passes_.ShowForm();
    passes_.OnAutoActionTimer();

    EXPECT_EQ(host_.scans, 0);
    EXPECT_EQ(host_.powerOffs, 0);
    EXPECT_EQ(host_.told, 0);
    EXPECT_FALSE(engine_.Pass().Working());
}
