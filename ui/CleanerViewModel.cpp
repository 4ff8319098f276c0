#include "ui/CleanerViewModel.h"

#include "cleaning/CleaningLog.h"

std::wstring CountText(int count, const wchar_t* verb) {
    const std::uint64_t shown = count < 0 ? 0 : static_cast<std::uint64_t>(count);
    return GroupedNumber(shown) + (count == 1 ? L" item " : L" items ") + verb;
}

std::wstring FoundText(int count, std::optional<std::uint64_t> bytes, int kept) {
    if (count <= 0 && kept > 0) {
        // From 100,000 on the row's room holds the count only without "items".
        if (kept >= 100000) return GroupedNumber(static_cast<std::uint64_t>(kept)) + L" kept by your keep list";
        return CountText(kept, L"kept by your keep list");
    }
    std::wstring text = CountText(count, L"found");
    if (bytes && count > 0) text += L" (" + CompactSizeText(*bytes) + L")";
    return text;
}

std::wstring CleanedText(int removed, std::optional<std::uint64_t> freed) {
    std::wstring text = CountText(removed, L"cleaned");
    if (freed) text += L" (" + CompactSizeText(*freed) + L")";
    return text;
}

std::wstring SelectionText(const CategorySelection& selection) {
    const auto shown = [](int n) { return GroupedNumber(n < 0 ? 0 : static_cast<std::uint64_t>(n)); };
    return shown(selection.Ticked) + L" of " + shown(selection.Total) + L" selected";
}

void CleanerViewModel::Shown(const std::wstring& mask) {
    // What the main button says is what its next press does: an analysis
    // that found something waits for Remove however the window was hidden
    // and shown again; with nothing to remove, the next press analyzes.
    if (!foundAnything_) analysisIsNext_ = true;
    if (analysisIsNext_) View.mainCaption = L"Analyze";
    for (int k = 1; k <= kCategoryCount; ++k) {
        CategoryRow& row = View.rows[k - 1];
        row.enabled = !CategoryDisabled(mask, k);
        row.linkEnabled = row.enabled;
    }
    View.mainButtonEnabled = true;
    ShowDots(false, false);
    View.header = Action == AutoAction::CleanAndPowerOff ? kShutdownHeader : kRemovableNowHeader;
    View.autoActionTimerEnabled = true;
    ViewChanged();
}

void CleanerViewModel::PressMainButton(CleaningRun& run) {
    if (run.Working())
        run.OfferCancel();
    else if (AnalysisIsNext())
        run.Analyze();
    else
        run.Remove(kWindowStartedBy);
}

void CleanerViewModel::RunAutoAction(CleaningRun& run) {
    View.autoActionTimerEnabled = false;
    ViewChanged();
    // "Clean" analyzes afresh even when the last analysis waits for Remove:
    // no removal ever starts by itself from a showing.
    if (Action == AutoAction::Analyze) {
        if (run.Working())
            run.OfferCancel();
        else
            run.Analyze();
    }
    if (Action == AutoAction::CleanAndPowerOff) {
        if (run.Working())
            run.OfferCancel();
        else
            run.CleanAndPowerOff(kShutdownStartedBy);
    }
}

void CleanerViewModel::OnDotsTimer() {
    ++animStep_;
    if (animStep_ >= 1 && animStep_ <= 5) {
        View.unlitDotShown[animStep_ - 1] = false;
        View.litDotShown[animStep_ - 1] = true;
    } else if (animStep_ == 6) {
        ShowDots(true, false);
        animStep_ = 0;
    }
    ViewChanged();
}

void CleanerViewModel::AnalysisBegins(const std::wstring& mask, bool partOfShutdown) {
    // The wizard may have changed the mask since the window was shown: the
    // rows show the mask this analysis uses.
    for (int k = 1; k <= kCategoryCount; ++k) View.rows[k - 1].enabled = !CategoryDisabled(mask, k);
    running_ = PassKind::Analysis;
    foundAnything_ = false;
    for (int k = 1; k <= kCategoryCount; ++k) SetCount(k, 0, L"found", false);
    ShowDots(true, false);
    animStep_ = 0;
    View.dotsTimerEnabled = true;
    PassBegins(partOfShutdown);
}

void CleanerViewModel::RemovalBegins(bool partOfShutdown) {
    running_ = PassKind::Removal;
    for (int k = 1; k <= kCategoryCount; ++k) textsBeforeRemoval_[k - 1] = View.rows[k - 1].countText;
    PassBegins(partOfShutdown);
}

void CleanerViewModel::PassBegins(bool partOfShutdown) {
    View.header = partOfShutdown ? kShutdownHeader : kRemovableNowHeader;
    View.mainCaption = L"Stop";
    DisableCommands();
    ViewChanged();
}

void CleanerViewModel::PassEnded(PassKind kind) {
    if (kind == PassKind::Analysis) {
        EnableCommands(L"Remove");
        View.mainButtonEnabled = foundAnything_;  // nothing to remove: Remove is greyed
        ShowDots(false, false);
        View.dotsTimerEnabled = false;
    } else {
        EnableCommands(L"Analyze");
        foundAnything_ = false;  // what it found is gone or kept: the next press analyzes
    }
    // After an analysis the next press removes, whichever press started it.
    analysisIsNext_ = kind == PassKind::Removal;
    ViewChanged();
}

// While the engine works on one category, its row follows the count: what
// the scan has found so far, or what the removal has still to go through.
void CleanerViewModel::CategoryProgress(int category, int items) {
    SetCount(category, items, running_ == PassKind::Analysis ? L"found" : L"left", false);
    ViewChanged();
}

void CleanerViewModel::CategoryFound(int category, int count, std::optional<std::uint64_t> bytes, int kept) {
    SetText(category, FoundText(count, bytes, kept), false);
    foundTexts_[category - 1] = View.rows[category - 1].countText;
    foundAnything_ = foundAnything_ || count > 0;
    ViewChanged();
}

void CleanerViewModel::CategoryCleaned(int category, std::optional<int> removed, std::optional<std::uint64_t> freed) {
    if (removed)
        SetText(category, CleanedText(*removed, freed), *removed > 0);
    else
        View.rows[category - 1].countText = textsBeforeRemoval_[category - 1];
    ViewChanged();
}

std::wstring CleanedInAllText(const RemovalReport& report) {
    return BalloonText(report.RemovedCount(), report.BytesFreed()) + L" in all";
}

void CleanerViewModel::RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) {
    // Before a power-off the line keeps saying that the PC shuts down.
    if (!partOfShutdown) {
        View.header = CleanedInAllText(report);
        ViewChanged();
    }
    window_.RemovalEnded(report, logPath, partOfShutdown);
}

void CleanerViewModel::SelectionChanged(int category, const CategorySelection& selection) {
    if (category < 1 || category > kCategoryCount) return;
    const bool allTicked = selection.Ticked == selection.Total && !foundTexts_[category - 1].empty();
    SetText(category, allTicked ? foundTexts_[category - 1] : SelectionText(selection), false);
    ViewChanged();
}

// "Shutdown" waits for another copy's pass to end: the commands are refused
// and the main button offers to give up the wait.
void CleanerViewModel::LockWaitBegins() {
    captionBeforeWait_ = View.mainCaption;
    View.mainCaption = L"Stop";
    DisableCommands();
    ViewChanged();
}

void CleanerViewModel::LockWaitEnded() {
    EnableCommands(captionBeforeWait_.c_str());
    ViewChanged();
}

void CleanerViewModel::DisableCommands() {
    View.mainButtonEnabled = true;  // "Stop" offers to cancel
    View.sideButtonsEnabled = false;
    for (auto& row : View.rows) row.linkEnabled = false;
}

void CleanerViewModel::EnableCommands(const wchar_t* caption) {
    View.mainCaption = caption;
    View.sideButtonsEnabled = true;
    const std::wstring mask = Mask();
    for (int k = 1; k <= kCategoryCount; ++k) View.rows[k - 1].linkEnabled = CategoryEnabled(mask, k);
}

void CleanerViewModel::SetCount(int category, int count, const wchar_t* verb, bool green) {
    SetText(category, CountText(count, verb), green);
}

void CleanerViewModel::SetText(int category, std::wstring text, bool green) {
    CategoryRow& row = View.rows[category - 1];
    row.countText = std::move(text);
    row.green = green;
}

void CleanerViewModel::ShowDots(bool unlit, bool lit) {
    View.unlitDotShown.fill(unlit);
    View.litDotShown.fill(lit);
}

AutoAction ActionOnShow(ShowRequest request, AutoAction lastChosen) {
    switch (request) {
    case ShowRequest::Clean: return AutoAction::Analyze;
    case ShowRequest::CleanAndPowerOff: return AutoAction::CleanAndPowerOff;
    case ShowRequest::TrayIconClick: return lastChosen;
    case ShowRequest::SecondStart: return AutoAction::None;
    }
    return AutoAction::None;
}
