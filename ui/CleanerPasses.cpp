#include "ui/CleanerPasses.h"

std::wstring CountText(int count, const wchar_t* verb) {
    return std::to_wstring(count) + (count == 1 ? L" item " : L" items ") + verb;
}

void CleanerPasses::ShowForm() {
    pass_.Stop();
    passCounter_ = 1;
    const std::wstring mask = host_.ReloadMask();
    for (int k = 1; k <= kCategoryCount; ++k) {
        CategoryRow& row = View.rows[k - 1];
        row.enabled = !CategoryDisabled(mask, k);
        row.linkEnabled = row.enabled;
    }
    View.mainButtonEnabled = true;  // the next press analyzes
    ShowDots(false, false);
    View.header = Action == AutoAction::CleanAndPowerOff ? kShutdownHeader : kRemovableNowHeader;
    View.autoActionTimerEnabled = true;
    host_.ViewChanged();
}

void CleanerPasses::OnAutoActionTimer() {
    View.autoActionTimerEnabled = false;
    host_.ViewChanged();
    if (Action == AutoAction::Analyze) OnActionButton();
    if (Action == AutoAction::CleanAndPowerOff) {
        // "Shutdown" is not refused while another copy cleans: it waits for
        // that pass to end, then holds the lock for both of its own.
        if (!WaitForPassLock()) return;
        lockHeld_ = true;
        inShutdown_ = true;
        OnActionButton();
        OnActionButton();
        inShutdown_ = false;
        OnShutdownButton();
        lockHeld_ = false;
        host_.ReleasePassLock();
    }
}

void CleanerPasses::OnActionButton() {
    if (pass_.Working()) {
        if (host_.ConfirmCancel()) pass_.Stop();
        return;
    }
    // Shutdown holds the lock across its passes; a single pass takes it for itself.
    const bool ownLock = !lockHeld_;
    if (ownLock && !host_.TakePassLock()) {
        host_.ReportOtherCopyCleaning();
        return;
    }
    RunPass();
    if (ownLock) host_.ReleasePassLock();
}

void CleanerPasses::RunPass() {
    if (AnalysisIsNext())
        RunAnalysis();
    else
        RunRemoval();
}

// Waits for another copy's pass to end, as a pass of its own: the commands
// are refused and the main button offers to give up the wait.
bool CleanerPasses::WaitForPassLock() {
    if (host_.TakePassLock()) return true;
    const std::wstring caption = View.mainCaption;
    View.mainCaption = L"Stop";
    DisableCommands();
    pass_.Begin();
    host_.ViewChanged();
    const bool held = host_.WaitForPassLock();
    const bool givenUp = !pass_.Working();
    pass_.Stop();
    EnableCommands(caption.c_str());
    host_.ViewChanged();
    if (held) return true;
    if (!givenUp) host_.ReportOtherCopyCleaning();
    return false;
}

void CleanerPasses::OnShutdownButton() {
    if (!pass_.Working()) host_.PowerOff();
}

bool CleanerPasses::CanHide() const { return !pass_.Working(); }

void CleanerPasses::OnDotsTimer() {
    host_.Pump();
    ++animStep_;
    if (animStep_ >= 1 && animStep_ <= 5) {
        View.unlitDotShown[animStep_ - 1] = false;
        View.litDotShown[animStep_ - 1] = true;
    } else if (animStep_ == 6) {
        ShowDots(true, false);
        animStep_ = 0;
    }
    host_.ViewChanged();
}

void CleanerPasses::RunAnalysis() {
    // The wizard may have changed the mask since the window was shown: the
    // rows show the mask this analysis uses.
    const std::wstring mask = host_.CurrentMask();
    for (int k = 1; k <= kCategoryCount; ++k) View.rows[k - 1].enabled = !CategoryDisabled(mask, k);
    host_.ClearFoundLists();
    View.header = HeaderOfPass();
    View.mainCaption = L"Stop";
    DisableCommands();
    for (int k = 1; k <= kCategoryCount; ++k) SetCount(k, 0, L"found", false);
    ShowDots(true, false);
    animStep_ = 0;
    View.dotsTimerEnabled = true;
    pass_.Begin();
    host_.ViewChanged();

    bool cancelled = false;
    for (int k = 1; k <= kCategoryCount && !cancelled; ++k) {
        if (!categories::HoldsFiles(k)) continue;  // the registry comes last
        if (CategoryEnabled(mask, k)) {
            ShowProgressIn(k, L"found");
            host_.ScanCategory(k);
            pass_.ShowProgressIn(nullptr);
        }
        SetCount(k, host_.FoundCount(k), L"found", false);
        host_.ViewChanged();
        host_.Pump();
        cancelled = !pass_.Working();
    }
    if (!cancelled) {
        if (CategoryEnabled(mask, kRegistryCategory)) {
            ShowProgressIn(kRegistryCategory, L"found");
            host_.ScanRegistry();
            pass_.ShowProgressIn(nullptr);
        }
        SetCount(kRegistryCategory, host_.FoundCount(kRegistryCategory), L"found", false);
    }

    pass_.Stop();
    EnableCommands(L"Remove");
    View.mainButtonEnabled = FoundAnything();  // nothing to remove: Remove is greyed
    ShowDots(false, false);
    View.dotsTimerEnabled = false;
    ++passCounter_;
    host_.ViewChanged();
}

void CleanerPasses::RunRemoval() {
    host_.RemovalBegins();
    View.header = HeaderOfPass();
    View.mainCaption = L"Stop";
    DisableCommands();
    pass_.Begin();
    host_.ViewChanged();

    bool cancelled = false;
    for (int k = 1; k <= kCategoryCount && !cancelled; ++k) {
        if (!categories::HoldsFiles(k)) continue;  // its script is imported last
        // A category that loses nothing keeps the text of its analysis.
        const std::wstring analysisText = View.rows[k - 1].countText;
        ShowProgressIn(k, L"left");
        const int removed = host_.RemoveCategory(k);
        pass_.ShowProgressIn(nullptr);
        if (removed > 0)
            SetCount(k, removed, L"cleaned", true);
        else
            View.rows[k - 1].countText = analysisText;
        host_.ViewChanged();
        host_.Pump();
        cancelled = !pass_.Working();
    }
    if (!cancelled) {
        if (const auto gone = host_.CommitRegistry()) SetCount(kRegistryCategory, *gone, L"cleaned", *gone > 0);
    }

    pass_.Stop();
    EnableCommands(L"Analyze");
    ++passCounter_;
    host_.ViewChanged();
    host_.RemovalEnded(inShutdown_);
}

const wchar_t* CleanerPasses::HeaderOfPass() const {
    return inShutdown_ ? kShutdownHeader : kRemovableNowHeader;
}

void CleanerPasses::DisableCommands() {
    View.mainButtonEnabled = true;  // "Stop" offers to cancel
    View.sideButtonsEnabled = false;
    for (auto& row : View.rows) row.linkEnabled = false;
}

void CleanerPasses::EnableCommands(const wchar_t* caption) {
    View.mainCaption = caption;
    View.sideButtonsEnabled = true;
    const std::wstring mask = host_.CurrentMask();
    for (int k = 1; k <= kCategoryCount; ++k) View.rows[k - 1].linkEnabled = CategoryEnabled(mask, k);
}

bool CleanerPasses::FoundAnything() {
    for (int k = 1; k <= kCategoryCount; ++k)
        if (host_.FoundCount(k) > 0) return true;
    return false;
}

void CleanerPasses::SetCount(int category, int count, const wchar_t* verb, bool green) {
    CategoryRow& row = View.rows[category - 1];
    row.countText = CountText(count, verb);
    row.green = green;
}

// While the engine works on one category, its row follows the count: what
// the scan has found so far, or what the removal has still to go through.
void CleanerPasses::ShowProgressIn(int category, const wchar_t* verb) {
    pass_.ShowProgressIn([this, category, verb](int items) {
        SetCount(category, items, verb, false);
        host_.ViewChanged();
    });
}

void CleanerPasses::ShowDots(bool unlit, bool lit) {
    View.unlitDotShown.fill(unlit);
    View.litDotShown.fill(lit);
}
