#include "cleaning/CleaningRun.h"

#include <utility>

#include "cleaning/Categories.h"

namespace {

// Runs its action when the scope ends, also when an exception leaves it (a
// window procedure stops it and the program goes on): a pass must never stay
// running, nor the pass lock held, after its code has gone.
template <class Action>
class AtScopeEnd {
public:
    explicit AtScopeEnd(Action action) : action_(std::move(action)) {}
    ~AtScopeEnd() { action_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    Action action_;
};

}  // namespace

CleaningRun::~CleaningRun() {
    if (heldForRun_) engine_.ReleasePassLock();
}

void CleaningRun::OfferCancel() {
    if (Working() && caller_.ConfirmCancel()) engine_.Pass().Stop();
}

void CleaningRun::Analyze() {
    if (Working() || !TakeLockForPass()) return;
    const AtScopeEnd release([this] { ReleaseLockAfterPass(); });
    RunAnalysis(false);
}

void CleaningRun::Remove(const std::wstring& startedBy) {
    if (Working() || !TakeLockForPass()) return;
    const AtScopeEnd release([this] { ReleaseLockAfterPass(); });
    RunRemoval(startedBy, false);
}

bool CleaningRun::HoldPassLock() {
    heldForRun_ = lockHeld_ = engine_.TakePassLock();
    return heldForRun_;
}

void CleaningRun::Clean(const std::wstring& startedBy) {
    Analyze();
    Remove(startedBy);
}

void CleaningRun::CleanAndPowerOff(const std::wstring& startedBy) {
    // Not refused while another copy cleans: it waits for that pass to end,
    // then holds the lock for both of its own.
    if (Working() || !WaitForLock()) return;
    const bool heldBefore = lockHeld_;
    lockHeld_ = true;
    const AtScopeEnd restore([this, heldBefore] {
        lockHeld_ = heldBefore;
        if (!heldBefore) engine_.ReleasePassLock();
    });
    RunAnalysis(true);
    RunRemoval(startedBy, true);
    if (!Working()) caller_.PowerOff();
}

bool CleaningRun::TakeLockForPass() {
    if (lockHeld_ || engine_.TakePassLock()) return true;
    caller_.TellOtherCopyCleaning();
    return false;
}

void CleaningRun::ReleaseLockAfterPass() {
    if (!lockHeld_) engine_.ReleasePassLock();
}

// Waits for another copy's pass to end, as a pass of its own: stopping it
// gives the wait up.
bool CleaningRun::WaitForLock() {
    if (lockHeld_ || engine_.TakePassLock()) return true;
    PassControl& pass = engine_.Pass();
    pass.Begin();
    caller_.LockWaitBegins();
    const bool held = engine_.WaitForPassLock();
    const bool givenUp = !pass.Working();
    pass.Stop();
    caller_.LockWaitEnded();
    if (held) return true;
    if (!givenUp) caller_.TellOtherCopyCleaning();
    return false;
}

void CleaningRun::RunAnalysis(bool partOfShutdown) {
    const std::wstring mask = caller_.Mask();
    PassControl& pass = engine_.Pass();
    engine_.KeepTempFilesChangedSince(caller_.TempFilesKeptSince());
    engine_.BeginAnalysis(caller_.Keep());
    pass.Begin();
    const AtScopeEnd stop([&pass] { pass.Stop(); });
    caller_.AnalysisBegins(mask, partOfShutdown);

    bool going = true;
    for (int k = 1; k <= kCategoryCount && going; ++k) {
        if (k == kRegistryCategory) continue;
        if (CategoryEnabled(mask, k)) {
            ShowProgressIn(k);
            engine_.ScanCategory(k);
            pass.ShowProgressIn(nullptr);
        }
        caller_.CategoryFound(k, engine_.FoundCount(k), engine_.FoundBytes(k), engine_.KeptCount(k));
        going = StillWorking();
    }
    if (going) {
        if (CategoryEnabled(mask, kRegistryCategory)) {
            ShowProgressIn(kRegistryCategory);
            engine_.ScanRegistry();
            pass.ShowProgressIn(nullptr);
        }
        caller_.CategoryFound(kRegistryCategory, engine_.FoundCount(kRegistryCategory), std::nullopt,
                              engine_.KeptCount(kRegistryCategory));
    }

    pass.Stop();
    caller_.PassEnded(PassKind::Analysis);
}

// Removes what the last analysis found, whatever the mask says now: the
// lists of the categories it left out are empty.
void CleaningRun::RunRemoval(const std::wstring& startedBy, bool partOfShutdown) {
    PassControl& pass = engine_.Pass();
    // An entry added since the analysis (the Keep list window, a restore)
    // keeps its items from this removal too.
    engine_.LeaveOutKept(caller_.Keep());
    engine_.BeginRemoval();
    pass.Begin();
    const AtScopeEnd stop([&pass] { pass.Stop(); });
    caller_.RemovalBegins(partOfShutdown);

    bool going = true;
    for (int k = 1; k <= kCategoryCount && going; ++k) {
        if (k == kRegistryCategory) continue;
        ShowProgressIn(k);
        const int removed = engine_.RemoveCategory(k);
        pass.ShowProgressIn(nullptr);
        if (removed > 0)
            caller_.CategoryCleaned(k, removed, engine_.Report().Of(k).BytesFreed());
        else
            caller_.CategoryCleaned(k, std::nullopt, std::nullopt);
        going = StillWorking();
    }
    if (going) {
        const RegistryCommit commit = engine_.CommitRegistry();
        if (!commit.Error.empty()) caller_.TellError(commit.Error);
        if (commit.Cleaned) caller_.CategoryCleaned(kRegistryCategory, commit.Cleaned, std::nullopt);
    }

    pass.Stop();
    caller_.PassEnded(PassKind::Removal);
    const std::wstring log = engine_.WriteLog(startedBy);
    caller_.RemovalEnded(engine_.Report(), log, partOfShutdown);
}

bool CleaningRun::StillWorking() {
    engine_.Pass().PumpNow();
    return Working();
}

// While the engine works on one category, the caller follows its count.
void CleaningRun::ShowProgressIn(int category) {
    engine_.Pass().ShowProgressIn([this, category](int items) { caller_.CategoryProgress(category, items); });
}
