// The pass lock between the window and another copy's pass (an unattended
// run), with the real named mutex held by another thread: the window's
// Analyze and Remove start nothing while it is held, and "Shutdown" waits,
// with the thread's messages still handled, until it is released.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "base/ExternalNames.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/RunLocks.h"
#include "support/OtherCopysPass.h"
#include "support/TestSupport.h"
#include "cleaning/CleanerEngine.h"
#include "cleaning/CleaningRun.h"
#include "win32/Handles.h"

using namespace testsupport;

namespace {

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

// A run with the real lock of a cleaner engine and nothing to clean: the
// scans are counted, and look whether another thread could take the lock.
class LockEngine : public RunEngine {
public:
    explicit LockEngine(CleanerEngine& engine) : engine_(engine) {}
    int scans = 0;
    bool lockFreeDuringScan = true;

    PassControl& Pass() override { return engine_.Pass(); }
    void BeginAnalysis(KeepList) override {}
    void ScanCategory(int) override {
        ++scans;
        lockFreeDuringScan = lockFreeDuringScan && FreeForAnotherThread();
    }
    void ScanRegistry() override {}
    int FoundCount(int) const override { return 0; }
    std::uint64_t FoundBytes(int) const override { return 0; }
    int KeptCount(int) const override { return 0; }
    void BeginRemoval() override {}
    int RemoveCategory(int) override { return 0; }
    RegistryCommit CommitRegistry() override { return {}; }
    const RemovalReport& Report() const override { return report_; }
    std::wstring WriteLog(const std::wstring&) const override { return {}; }
    bool TakePassLock() override { return engine_.TakePassLock(); }
    bool WaitForPassLock() override { return engine_.WaitForPassLock(); }
    void ReleasePassLock() override { engine_.ReleasePassLock(); }

private:
    CleanerEngine& engine_;
    RemovalReport report_;
};

// The window's answers, counted.
class LockCaller : public CleaningRunCaller {
public:
    int powerOffs = 0, told = 0;
    std::wstring Mask() override { return L"1111111"; }
    KeepList Keep() override { return {}; }
    bool ConfirmCancel() override { return true; }
    void TellError(const std::wstring&) override {}
    void TellOtherCopyCleaning() override { ++told; }
    void RemovalEnded(const RemovalReport&, const std::wstring&, bool) override {}
    void PowerOff() override { ++powerOffs; }
};

class PassLock : public ::testing::Test {
protected:
    Locations where_;
    CleanerEngine real_{where_, AppMessagePump()};
    LockEngine engine_{real_};
    LockCaller caller_;
    CleaningRun run_{engine_, caller_};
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
    {
        OtherCopysPass other;
        ASSERT_FALSE(FreeForAnotherThread());
        run_.Analyze();
        EXPECT_EQ(caller_.told, 1);
        EXPECT_EQ(engine_.scans, 0) << "the window analyzed beside another copy's pass";
    }
    run_.Analyze();
    EXPECT_EQ(caller_.told, 1);
    EXPECT_EQ(engine_.scans, 6);
    EXPECT_FALSE(engine_.lockFreeDuringScan) << "the window's own pass must hold the lock";
    EXPECT_TRUE(FreeForAnotherThread()) << "the lock is let go after the pass";

    OtherCopysPass other;
    run_.Remove(L"the cleaner window");
    EXPECT_EQ(caller_.told, 2);
}

TEST_F(PassLock, ShutdownWaitsForTheOtherPassWithMessagesHandledThenRuns) {
    OtherCopysPass other;
    copyToLetGo = &other;
    SetTimer(nullptr, 0, 300, &LetTheOtherCopyGo);
    const DWORD start = GetTickCount();  // the difference is right across a wrap too
    run_.CleanAndPowerOff(L"Shutdown");
    const DWORD waited = GetTickCount() - start;

    EXPECT_GE(waited, 250u);
    EXPECT_LT(waited, 10000u) << "the wait did not see the message that let the other copy go";
    EXPECT_EQ(engine_.scans, 6);
    EXPECT_FALSE(engine_.lockFreeDuringScan);
    EXPECT_EQ(caller_.powerOffs, 1);
    EXPECT_EQ(caller_.told, 0);
    EXPECT_TRUE(FreeForAnotherThread());
}

TEST_F(PassLock, AShutdownWaitGivenUpStartsNothing) {
    OtherCopysPass other;
    waitToGiveUp = &engine_.Pass();
    SetTimer(nullptr, 0, 200, &GiveUpTheWait);
    run_.CleanAndPowerOff(L"Shutdown");

    EXPECT_EQ(engine_.scans, 0);
    EXPECT_EQ(caller_.powerOffs, 0);
    EXPECT_EQ(caller_.told, 0);
    EXPECT_FALSE(engine_.Pass().Working());
}

// The unattended run takes the lock at its start and holds it across both
// passes until it ends; while another copy's pass holds it, it starts nothing.
TEST_F(PassLock, TheUnattendedRunHoldsItFromStartToEnd) {
    {
        OtherCopysPass other;
        CleaningRun refused(engine_, caller_);
        EXPECT_FALSE(refused.HoldPassLock());
    }
    {
        CleaningRun scheduled(engine_, caller_);
        ASSERT_TRUE(scheduled.HoldPassLock());
        scheduled.Clean(L"/AUTO");
        EXPECT_EQ(engine_.scans, 6);
        EXPECT_FALSE(engine_.lockFreeDuringScan);
        EXPECT_FALSE(FreeForAnotherThread()) << "the lock was let go before the run ended";
    }
    EXPECT_TRUE(FreeForAnotherThread());
}
