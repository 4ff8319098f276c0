// The cleaning run with a fake machine: the sequences of every caller (the
// cleaner window's Analyze and Remove, Shutdown, /AUTO, /SHUTDOWN), each
// with a cancellation at each step, and what the window's view model shows
// of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "cleaning/CleaningRun.h"
#include "ui/CleanerViewModel.h"

namespace {

using Trace = std::vector<std::wstring>;

// A machine with a fixed number of items per category. Everything the run
// does to it, and every answer its caller gives, goes into one trace.
class FakeEngine : public RunEngine {
public:
    explicit FakeEngine(Trace& trace) : trace_(trace) {}

    std::array<int, kCategoryCount + 1> available{0, 3, 2, 0, 4, 1, 5, 2};  // index = category
    std::array<int, kCategoryCount + 1> found{};
    std::array<int, kCategoryCount + 1> deletable{0, 3, 0, 0, 4, 1, 2, 0};  // how many of the found files can go
    std::array<int, kCategoryCount + 1> kept{};  // what the keep list left out of each category
    std::optional<int> registryGone = 2;                   // when something was found
    std::wstring registryError;
    std::function<void(int category)> onScan, onRemove;  // run inside a category's work, as a pump would
    bool otherCopyCleaning = false;                       // another copy holds the pass lock
    std::function<bool()> whileWaiting;                   // runs inside the wait for the lock; true when it came
    bool lockTracing = false;                             // the lock calls go into the trace
    PassControl pass;
    PassControl* passInUse = &pass;  // a test's own, with its clock
    KeepList keepOfAnalysis;         // as the last analysis was handed it

    PassControl& Pass() override { return *passInUse; }
    std::optional<std::uint64_t> tempKeptSince;  // as the last analysis was told
    void KeepTempFilesChangedSince(std::uint64_t fileTime) override { tempKeptSince = fileTime; }
    void BeginAnalysis(KeepList keep) override {
        keepOfAnalysis = std::move(keep);
        found.fill(0);
        trace_.push_back(L"clear");
    }
    void ScanCategory(int k) override {
        trace_.push_back(L"scan" + std::to_wstring(k));
        found[k] = available[k];
        if (onScan) onScan(k);
    }
    void ScanRegistry() override {
        trace_.push_back(L"scan7");
        found[kRegistryCategory] = available[kRegistryCategory];
        if (onScan) onScan(7);
    }
    int FoundCount(int k) const override { return found[k]; }
    int KeptCount(int k) const override { return kept[k]; }
    // Every found file takes 1 KB.
    std::uint64_t FoundBytes(int k) const override { return static_cast<std::uint64_t>(found[k]) * 1024; }
    KeepList keepOfRemoval;  // as the last removal was handed it
    void LeaveOutKept(const KeepList& keep) override { keepOfRemoval = keep; }
    void BeginRemoval() override {
        trace_.push_back(L"removal");
        report_ = RemovalReport{};
    }
    int RemoveCategory(int k) override {
        trace_.push_back(L"remove" + std::to_wstring(k));
        if (onRemove) onRemove(k);
        const int removed = std::min(found[k], deletable[k]);
        for (int i = 0; i < removed; ++i) report_.Of(k).RemovedFiles.push_back({L"C:\f" + std::to_wstring(i), 1024});
        return removed;
    }
    RegistryCommit CommitRegistry() override {
        trace_.push_back(L"commit");
        if (!registryError.empty()) return {std::nullopt, registryError};
        return {found[kRegistryCategory] > 0 ? registryGone : std::nullopt, {}};
    }
    const RemovalReport& Report() const override { return report_; }
    std::wstring WriteLog(const std::wstring& startedBy) const override {
        trace_.push_back(L"log by " + startedBy);
        return L"C:\\log.txt";
    }
    bool TakePassLock() override {
        if (lockTracing) trace_.push_back(otherCopyCleaning ? L"lock refused" : L"lock");
        return !otherCopyCleaning;
    }
    bool WaitForPassLock() override {
        trace_.push_back(L"wait");
        return whileWaiting ? whileWaiting() : !otherCopyCleaning;
    }
    void ReleasePassLock() override {
        if (lockTracing) trace_.push_back(L"unlock");
    }

private:
    Trace& trace_;
    RemovalReport report_;
};

// The window's answers, beside its view model.
// A window as the cleaner window is one: it answers the run and owns the
// view model that shows it.
class FakeWindow : public CleanerAnswers {
public:
    explicit FakeWindow(Trace& trace) : trace_(trace) {}
    CleanerViewModel model{*this};
    std::wstring mask = L"1111111";
    bool confirm = true;
    std::function<void()> onViewChanged;
    std::vector<KeepEntry> keep;  // the stored keep list
    int keepReads = 0;

    std::wstring Mask() override { return mask; }
    KeepList Keep() override {
        ++keepReads;
        return KeepList(keep, nullptr);
    }
    void ViewChanged() override {
        if (onViewChanged) onViewChanged();
    }
    bool ConfirmCancel() override {
        trace_.push_back(confirm ? L"Yes, cancel" : L"No, go on");
        return confirm;
    }
    void TellError(const std::wstring& message) override { trace_.push_back(L"told: " + message); }
    void TellOtherCopyCleaning() override { trace_.push_back(L"told: already cleaning"); }
    void RemovalEnded(const RemovalReport&, const std::wstring& logPath, bool partOfShutdown) override {
        if (!partOfShutdown) trace_.push_back(L"notice, opens " + logPath);
    }
    void PowerOff() override { trace_.push_back(L"power-off"); }

private:
    Trace& trace_;
};

// The unattended run's side: nothing to show, nobody to ask.
class FakeUnattended : public CleaningRunCaller {
public:
    explicit FakeUnattended(Trace& trace) : trace_(trace) {}
    std::wstring Mask() override { return L"1111111"; }
    KeepList Keep() override { return KeepList({{KeepKind::Folder, L"C:\\Kept"}}, nullptr); }
    bool ConfirmCancel() override { return false; }
    void TellError(const std::wstring& message) override { trace_.push_back(L"logged: " + message); }
    void TellOtherCopyCleaning() override { trace_.push_back(L"told: already cleaning"); }
    void RemovalEnded(const RemovalReport&, const std::wstring& logPath, bool) override {
        trace_.push_back(L"exit code by " + logPath);
    }
    void PowerOff() override { trace_.push_back(L"power-off"); }

private:
    Trace& trace_;
};

class Passes : public ::testing::Test {
protected:
    Trace trace;
    FakeEngine engine{trace};
    FakeWindow window{trace};
    CleaningRun run{engine, window.model};

    const CategoryRow& Row(int k) const { return window.model.View.rows[k - 1]; }
    void Show() {
        if (!run.Working()) window.model.Shown(window.mask);
    }
    void Press() { window.model.PressMainButton(run); }
    size_t Count(const wchar_t* call) const { return std::count(trace.begin(), trace.end(), call); }
};

// The rows as one line: each count and what it counts (f found, c cleaned,
// l left, ? not analyzed), a star when green.
std::wstring Rows(const CleanerView& view) {
    std::wstring line;
    for (const CategoryRow& row : view.rows) {
        if (!line.empty()) line += L' ';
        if (row.countText == kNotAnalyzedText) {
            line += L'?';
            continue;
        }
        line += row.countText.substr(0, row.countText.find(L' '));
        if (row.countText.find(L"cleaned") != std::wstring::npos)
            line += L'c';
        else if (row.countText.find(L"left") != std::wstring::npos)
            line += L'l';
        else
            line += L'f';
        if (row.green) line += L'*';
    }
    return line;
}

Trace Words(const std::wstring& text) {
    Trace words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L" | ", start);
        if (end == std::wstring::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        start = end + 3;
    }
    return words;
}

}  // namespace

// Every caller's sequence, with the user's "Stop" (or, for a run nobody
// watches, the running flag cleared) at each step: a cancellation ends only
// the pass under way; Shutdown and /SHUTDOWN still remove and power off.
TEST(CleaningRunSequences, EachCallerWithACancelAtEachStep) {
    enum class Sequence { WindowAnalyze, WindowRemove, Shutdown, Auto, ShutdownSwitch };
    enum class CancelAt { Nothing, Scan3, Scan7, Remove2 };
    const std::wstring analysis = L"clear | scan1 | scan2 | scan3 | scan4 | scan5 | scan6 | scan7";
    const std::wstring analysisTo3 = L"clear | scan1 | scan2 | scan3";
    const std::wstring removal = L"removal | remove1 | remove2 | remove3 | remove4 | remove5 | remove6 | commit";
    const std::wstring removalTo2 = L"removal | remove1 | remove2";
    struct Case {
        const char* what;
        Sequence sequence;
        CancelAt cancel;
        std::wstring trace;
        std::wstring rows;     // window sequences only
        std::wstring caption;  // window sequences only
    } cases[] = {
        {"Analyze", Sequence::WindowAnalyze, CancelAt::Nothing, analysis, L"3f 2f 0f 4f 1f 5f 2f", L"Remove"},
        {"Analyze, Stop in category 3", Sequence::WindowAnalyze, CancelAt::Scan3, analysisTo3 + L" | Yes, cancel",
         L"3f 2f 0f 0f 0f 0f 0f", L"Remove"},
        {"Analyze, Stop in the registry", Sequence::WindowAnalyze, CancelAt::Scan7, analysis + L" | Yes, cancel",
         L"3f 2f 0f 4f 1f 5f 2f", L"Remove"},
        {"Remove", Sequence::WindowRemove, CancelAt::Nothing,
         analysis + L" | " + removal + L" | log by the cleaner window | notice, opens C:\\log.txt",
         L"3c* 2f 0f 4c* 1c* 2c* 2c*", L"Analyze"},
        {"Remove after an analysis stopped in category 3", Sequence::WindowRemove, CancelAt::Scan3,
         analysisTo3 + L" | Yes, cancel | " + removal + L" | log by the cleaner window | notice, opens C:\\log.txt",
         L"3c* 2f 0f 0f 0f 0f 0f", L"Analyze"},
        {"Remove, Stop in category 2", Sequence::WindowRemove, CancelAt::Remove2,
         analysis + L" | " + removalTo2 + L" | Yes, cancel | log by the cleaner window | notice, opens C:\\log.txt",
         L"3c* 2f 0f 4f 1f 5f 2f", L"Analyze"},
        {"Shutdown", Sequence::Shutdown, CancelAt::Nothing, analysis + L" | " + removal + L" | log by Shutdown | power-off",
         L"3c* 2f 0f 4c* 1c* 2c* 2c*", L"Analyze"},
        {"Shutdown, analysis stopped", Sequence::Shutdown, CancelAt::Scan3,
         analysisTo3 + L" | Yes, cancel | " + removal + L" | log by Shutdown | power-off", L"3c* 2f 0f 0f 0f 0f 0f",
         L"Analyze"},
        {"Shutdown, removal stopped", Sequence::Shutdown, CancelAt::Remove2,
         analysis + L" | " + removalTo2 + L" | Yes, cancel | log by Shutdown | power-off", L"3c* 2f 0f 4f 1f 5f 2f",
         L"Analyze"},
        {"/AUTO", Sequence::Auto, CancelAt::Nothing, analysis + L" | " + removal + L" | log by /AUTO | exit code by C:\\log.txt", {}, {}},
        {"/AUTO, analysis stopped", Sequence::Auto, CancelAt::Scan3,
         analysisTo3 + L" | " + removal + L" | log by /AUTO | exit code by C:\\log.txt", {}, {}},
        {"/AUTO, removal stopped", Sequence::Auto, CancelAt::Remove2,
         analysis + L" | " + removalTo2 + L" | log by /AUTO | exit code by C:\\log.txt", {}, {}},
        {"/SHUTDOWN", Sequence::ShutdownSwitch, CancelAt::Nothing,
         analysis + L" | " + removal + L" | log by /SHUTDOWN | exit code by C:\\log.txt | power-off", {}, {}},
        {"/SHUTDOWN, analysis stopped", Sequence::ShutdownSwitch, CancelAt::Scan3,
         analysisTo3 + L" | " + removal + L" | log by /SHUTDOWN | exit code by C:\\log.txt | power-off", {}, {}},
        {"/SHUTDOWN, removal stopped", Sequence::ShutdownSwitch, CancelAt::Remove2,
         analysis + L" | " + removalTo2 + L" | log by /SHUTDOWN | exit code by C:\\log.txt | power-off", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace;
        FakeEngine engine(trace);
        FakeWindow window(trace);
        FakeUnattended unattended(trace);
        const bool windowed = c.sequence != Sequence::Auto && c.sequence != Sequence::ShutdownSwitch;
        CleaningRunCaller& caller = windowed ? static_cast<CleaningRunCaller&>(window.model) : unattended;
        CleaningRun run(engine, caller);
        // "Stop" and Yes in the window; the running flag cleared where nobody watches.
        const auto stop = [&] {
            if (windowed)
                window.model.PressMainButton(run);
            else
                engine.pass.Stop();
        };
        engine.onScan = [&](int k) {
            if ((k == 3 && c.cancel == CancelAt::Scan3) || (k == 7 && c.cancel == CancelAt::Scan7)) stop();
        };
        engine.onRemove = [&](int k) {
            if (k == 2 && c.cancel == CancelAt::Remove2) stop();
        };
        switch (c.sequence) {
        case Sequence::WindowAnalyze:
            window.model.Shown(window.mask);
            window.model.PressMainButton(run);
            break;
        case Sequence::WindowRemove:
            window.model.Shown(window.mask);
            window.model.PressMainButton(run);
            window.model.PressMainButton(run);
            break;
        case Sequence::Shutdown:
            window.model.Action = AutoAction::CleanAndPowerOff;
            window.model.Shown(window.mask);
            window.model.RunAutoAction(run);
            break;
        case Sequence::Auto:
            ASSERT_TRUE(run.HoldPassLock());
            run.Clean(L"/AUTO");
            break;
        case Sequence::ShutdownSwitch:
            ASSERT_TRUE(run.HoldPassLock());
            run.CleanAndPowerOff(L"/SHUTDOWN");
            break;
        }
        EXPECT_EQ(trace, Words(c.trace));
        EXPECT_FALSE(run.Working());
        if (windowed) {
            EXPECT_EQ(Rows(window.model.View), c.rows);
            EXPECT_EQ(window.model.View.mainCaption, c.caption);
            EXPECT_TRUE(window.model.View.sideButtonsEnabled);
            EXPECT_FALSE(window.model.View.dotsTimerEnabled);
        }
    }
}

TEST_F(Passes, AnalysisThenRemovalWithEveryCategoryEnabled) {
    Show();
    EXPECT_TRUE(window.model.View.autoActionTimerEnabled);
    EXPECT_TRUE(window.model.AnalysisIsNext());
    Press();
    EXPECT_EQ(window.model.View.mainCaption, L"Remove");
    EXPECT_FALSE(run.Working());
    EXPECT_FALSE(window.model.AnalysisIsNext());
    const wchar_t* afterScan[] = {L"3 items found (3.0 KB)", L"2 items found (2.0 KB)", L"0 items found",
                                  L"4 items found (4.0 KB)", L"1 item found (1.0 KB)",  L"5 items found (5.0 KB)",
                                  L"2 items found"};
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, afterScan[k - 1]) << k;
        EXPECT_FALSE(Row(k).green);
        EXPECT_TRUE(Row(k).linkEnabled);
    }
    EXPECT_FALSE(window.model.View.dotsTimerEnabled);
    for (int d = 0; d < 5; ++d) EXPECT_FALSE(window.model.View.unlitDotShown[d] || window.model.View.litDotShown[d]);

    Press();
    EXPECT_EQ(window.model.View.mainCaption, L"Analyze");
    EXPECT_TRUE(window.model.AnalysisIsNext());
    // Categories with deletions turn green with the number deleted; the
    // others keep the analysis text in black.
    const wchar_t* afterRemoval[] = {L"3 items cleaned (3.0 KB)", L"2 items found (2.0 KB)",
                                     L"0 items found",
                                     L"4 items cleaned (4.0 KB)",
                                     L"1 item cleaned (1.0 KB)",
                                     L"2 items cleaned (2.0 KB)",
                                     L"2 items cleaned"};
    const bool green[] = {true, false, false, true, true, true, true};
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, afterRemoval[k - 1]) << k;
        EXPECT_EQ(Row(k).green, green[k - 1]) << k;
    }
}

TEST_F(Passes, RegistryCountIsWhatWasReallyDeletedAndGreenOnlyAboveZero) {
    window.mask = L"0000001";
    engine.registryGone = 0;
    Show();
    Press();
    Press();
    EXPECT_EQ(Row(7).countText, L"0 items cleaned");
    EXPECT_FALSE(Row(7).green);
}

// A script that could not be imported: the window tells why, and the
// registry row keeps its analysis count.
TEST_F(Passes, ARegistryFaultIsToldAndTheRowKeepsItsCount) {
    engine.registryError = L"The registry script could not be written; nothing was removed.";
    Show();
    Press();
    Press();
    EXPECT_EQ(Count(L"told: The registry script could not be written; nothing was removed."), 1u);
    EXPECT_EQ(Row(7).countText, L"2 items found");
    EXPECT_FALSE(Row(7).green);
}

TEST_F(Passes, AllCategoriesDisabled) {
    window.mask = L"0000000";
    Show();
    for (int k = 1; k <= kCategoryCount; ++k) EXPECT_FALSE(Row(k).enabled);
    Press();
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, L"0 items found");
        EXPECT_FALSE(Row(k).linkEnabled);
    }
    Press();
    EXPECT_EQ(Count(L"commit"), 1u);
    for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, L"0 items found");
    EXPECT_EQ(Count(L"scan1"), 0u);
}

TEST_F(Passes, AnOddMaskCharacterNeitherGreysNorScans) {
    window.mask = L"1x11111";
    Show();
    EXPECT_TRUE(Row(2).enabled);
    EXPECT_TRUE(Row(2).linkEnabled);
    Press();
    EXPECT_EQ(Row(2).countText, L"0 items found");
    EXPECT_FALSE(Row(2).linkEnabled);
    EXPECT_TRUE(Row(2).enabled);
    EXPECT_EQ(Count(L"scan2"), 0u);
}

TEST_F(Passes, AnsweringNoLetsThePassGoOn) {
    Show();
    window.confirm = false;
    engine.onScan = [&](int k) {
        if (k == 2) Press();
    };
    Press();
    EXPECT_EQ(Count(L"No, go on"), 1u);
    EXPECT_EQ(Row(7).countText, L"2 items found");
}

TEST_F(Passes, TheLineAboveTheCategoriesSaysWhenTheItemsGo) {
    const std::wstring now = L"These items can be removed now:";
    const std::wstring beforeShutdown = L"These items are removed before the PC shuts down:";
    window.model.Action = AutoAction::Analyze;
    Show();
    EXPECT_EQ(window.model.View.header, now);
    window.model.RunAutoAction(run);
    EXPECT_EQ(window.model.View.header, now) << "after an analysis, Remove removes them";
    EXPECT_FALSE(window.model.AnalysisIsNext());

    // "Shutdown": from the showing, a second before it starts, to its end.
    window.model.Action = AutoAction::CleanAndPowerOff;
    Show();
    EXPECT_EQ(window.model.View.header, beforeShutdown);
    std::vector<std::wstring> during;
    engine.onScan = [&](int) { during.push_back(window.model.View.header); };
    engine.onRemove = [&](int) { during.push_back(window.model.View.header); };
    window.model.RunAutoAction(run);
    EXPECT_EQ(Count(L"power-off"), 1u);
    EXPECT_EQ(during, std::vector<std::wstring>(during.size(), beforeShutdown));
    EXPECT_FALSE(during.empty());
    EXPECT_EQ(window.model.View.header, beforeShutdown) << "the Shutdown pass removed them";

    // The PC did not power off: a pass the user starts removes its items now.
    engine.onScan = nullptr;
    engine.onRemove = nullptr;
    Press();
    EXPECT_EQ(window.model.View.header, now);
}

// What the window does a second after it is shown, by who showed it and the
// action the tray menu chose last. A second start never arms "Shutdown": after
// a "Shutdown" whose power-off was refused, starting the program again must
// not clean and power off. The tray icon's click repeats the menu's last choice.
TEST_F(Passes, ASecondStartShowsTheWindowWithNoAction) {
    const struct {
        ShowRequest request;
        AutoAction lastChosen;
        AutoAction shownWith;
        size_t scans, powerOffs;  // what the automatic action then does
    } cases[] = {
        {ShowRequest::SecondStart, AutoAction::None, AutoAction::None, 0, 0},
        {ShowRequest::SecondStart, AutoAction::Analyze, AutoAction::None, 0, 0},
        {ShowRequest::SecondStart, AutoAction::CleanAndPowerOff, AutoAction::None, 0, 0},
        {ShowRequest::TrayIconClick, AutoAction::None, AutoAction::None, 0, 0},
        {ShowRequest::TrayIconClick, AutoAction::Analyze, AutoAction::Analyze, 1, 0},
        {ShowRequest::TrayIconClick, AutoAction::CleanAndPowerOff, AutoAction::CleanAndPowerOff, 1, 1},
        {ShowRequest::Clean, AutoAction::CleanAndPowerOff, AutoAction::Analyze, 1, 0},
        {ShowRequest::CleanAndPowerOff, AutoAction::Analyze, AutoAction::CleanAndPowerOff, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << int(c.request) << ", last chosen " << int(c.lastChosen));
        trace.clear();
        window.model.Action = ActionOnShow(c.request, c.lastChosen);
        EXPECT_EQ(window.model.Action, c.shownWith);
        Show();
        window.model.RunAutoAction(run);
        EXPECT_EQ(Count(L"scan1"), c.scans);
        EXPECT_EQ(Count(L"power-off"), c.powerOffs);
    }
}

// No pass starts inside another: a press offers to cancel, and Shutdown,
// Analyze or Remove asked for during a pass start nothing.
TEST_F(Passes, NothingStartsInsideAPass) {
    Show();
    window.confirm = false;
    engine.onScan = [&](int k) {
        if (k != 1) return;
        EXPECT_TRUE(run.Working());
        run.Analyze();
        run.Remove(L"the cleaner window");
        run.CleanAndPowerOff(L"Shutdown");
        window.model.Action = AutoAction::CleanAndPowerOff;
        window.model.RunAutoAction(run);  // the second after showing ended during the user's pass
    };
    Press();
    EXPECT_EQ(Count(L"clear"), 1u);
    EXPECT_EQ(Count(L"scan1"), 1u);
    EXPECT_EQ(Count(L"removal"), 0u);
    EXPECT_EQ(Count(L"power-off"), 0u);
    EXPECT_EQ(Count(L"No, go on"), 1u) << "the automatic action offered to cancel the user's pass";
    EXPECT_FALSE(run.Working());
}

// However the window was hidden and shown again, the button does what it
// says: Remove removes on the first press; "Clean" on showing analyzes
// afresh and never removes by itself.
TEST_F(Passes, ShowingAgainAfterAnAnalysisRemovesOnTheFirstPress) {
    Show();
    Press();
    Show();
    EXPECT_EQ(window.model.View.mainCaption, L"Remove");
    EXPECT_EQ(Row(1).countText, L"3 items found (3.0 KB)");
    EXPECT_FALSE(window.model.AnalysisIsNext());
    Press();
    EXPECT_EQ(Count(L"clear"), 1u);
    EXPECT_EQ(Count(L"removal"), 1u) << "the first press of Remove did not remove";
    Show();
    EXPECT_EQ(window.model.View.mainCaption, L"Analyze");
    EXPECT_TRUE(window.model.AnalysisIsNext());
}

TEST_F(Passes, CleanOnShowingAnalyzesAfreshWhileRemoveWaits) {
    Show();
    Press();
    window.model.Action = AutoAction::Analyze;
    Show();
    window.model.RunAutoAction(run);
    EXPECT_EQ(Count(L"clear"), 2u);
    EXPECT_EQ(Count(L"removal"), 0u) << "a showing removed by itself";
    EXPECT_EQ(window.model.View.mainCaption, L"Remove");
    EXPECT_FALSE(window.model.AnalysisIsNext());
}

// After a removal the line above the rows says what it did in all, as the
// tray's notice does.
TEST_F(Passes, TheLineAboveTheRowsSaysWhatARemovalDidInAll) {
    Show();
    Press();
    EXPECT_EQ(window.model.View.header, kRemovableNowHeader);
    Press();
    EXPECT_EQ(window.model.View.header, L"10 items cleaned, 10.0 KB freed in all");
    Press();
    EXPECT_EQ(window.model.View.header, kRemovableNowHeader) << "the next analysis";
}

TEST_F(Passes, ACategoryWhoseEveryItemIsKeptSaysSo) {
    Show();
    engine.available[1] = 0;
    engine.kept[1] = 254;
    Press();
    EXPECT_EQ(Row(1).countText, L"254 items kept by your keep list");
}

TEST_F(Passes, AnAnalysisThatFoundNothingIsAnalyzedAgainAfterShowing) {
    Show();
    engine.available.fill(0);
    Press();
    EXPECT_FALSE(window.model.View.mainButtonEnabled);
    Show();
    EXPECT_EQ(window.model.View.mainCaption, L"Analyze");
    EXPECT_TRUE(window.model.View.mainButtonEnabled);
    Press();
    EXPECT_EQ(Count(L"clear"), 2u);
}

TEST_F(Passes, DotsLightOneByOneAndGoOutTogether) {
    Show();
    engine.onScan = [&](int k) {
        if (k != 1) return;
        EXPECT_TRUE(window.model.View.dotsTimerEnabled);
        for (int tick = 1; tick <= 5; ++tick) {
            window.model.OnDotsTimer();
            for (int d = 0; d < 5; ++d) {
                EXPECT_EQ(window.model.View.litDotShown[d], d < tick) << tick;
                EXPECT_EQ(window.model.View.unlitDotShown[d], d >= tick) << tick;
            }
        }
        window.model.OnDotsTimer();
        for (int d = 0; d < 5; ++d) EXPECT_TRUE(window.model.View.unlitDotShown[d] && !window.model.View.litDotShown[d]);
    };
    Press();
}

TEST_F(Passes, RowsTakeTheirGreyStateFromTheMaskTheAnalysisUses) {
    window.mask = L"1101111";
    Show();
    EXPECT_FALSE(Row(3).enabled);
    // The wizard, open meanwhile, ticks category 3 and clears category 5.
    window.mask = L"1111011";
    Press();
    EXPECT_TRUE(Row(3).enabled);
    EXPECT_TRUE(Row(3).linkEnabled);
    EXPECT_FALSE(Row(5).enabled);
    EXPECT_FALSE(Row(5).linkEnabled);
    EXPECT_EQ(Row(5).countText, L"0 items found");
    EXPECT_EQ(Count(L"scan3"), 1u);
    EXPECT_EQ(Count(L"scan5"), 0u);
}

TEST(CountText, SingularForOneItem) {
    EXPECT_EQ(CountText(0, L"found"), L"0 items found");
    EXPECT_EQ(CountText(1, L"found"), L"1 item found");
    EXPECT_EQ(CountText(1, L"cleaned"), L"1 item cleaned");
    EXPECT_EQ(CountText(21, L"cleaned"), L"21 items cleaned");
}

// Every pass holds the pass lock ("Shutdown" once for its two passes and the
// power-off, an unattended run from start to end), and a removal says
// whether the power-off follows: the tray notice and the log's "started by"
// rest on it.
TEST_F(Passes, ThePassLockAndWhoStartedTheRemoval) {
    engine.lockTracing = true;
    Show();
    Press();
    Press();
    EXPECT_EQ(trace, Words(L"lock | clear | scan1 | scan2 | scan3 | scan4 | scan5 | scan6 | scan7 | unlock | lock | "
                           L"removal | remove1 | remove2 | remove3 | remove4 | remove5 | remove6 | commit | "
                           L"log by the cleaner window | notice, opens C:\\log.txt | unlock"));

    trace.clear();
    engine.onScan = [&](int) { trace.clear(); };  // keeps the lock calls around the passes only
    engine.onRemove = [&](int) { trace.clear(); };
    window.model.Action = AutoAction::CleanAndPowerOff;
    Show();
    window.model.RunAutoAction(run);
    EXPECT_EQ(trace, Words(L"commit | log by Shutdown | power-off | unlock"));

    // A removal pressed by hand after "Shutdown" was once chosen is the window's own.
    trace.clear();
    engine.onScan = nullptr;
    engine.onRemove = nullptr;
    Show();
    Press();
    trace.clear();
    Press();
    EXPECT_EQ(trace.front(), L"lock");
    EXPECT_EQ(trace.back(), L"unlock");
    EXPECT_EQ(Count(L"log by the cleaner window"), 1u);
    EXPECT_EQ(Count(L"power-off"), 0u);

    // An unattended run takes the lock once and lets it go when it ends.
    Trace quiet;
    FakeEngine machine(quiet);
    machine.lockTracing = true;
    FakeUnattended unattended(quiet);
    {
        CleaningRun scheduled(machine, unattended);
        ASSERT_TRUE(scheduled.HoldPassLock());
        scheduled.Clean(L"/AUTO");
        EXPECT_EQ(std::count(quiet.begin(), quiet.end(), L"lock"), 1);
        EXPECT_EQ(std::count(quiet.begin(), quiet.end(), L"unlock"), 0);
    }
    EXPECT_EQ(quiet.back(), L"unlock");
}

// While another copy (an unattended run) cleans, the window's Analyze and
// Remove say so and start nothing: no list is emptied, scanned or removed,
// and the window stays as it was.
TEST_F(Passes, AnalyzeAndRemoveStartNothingWhileAnotherCopyCleans) {
    for (const bool analysisNext : {true, false}) {
        SCOPED_TRACE(analysisNext ? "Analyze" : "Remove");
        Show();
        if (!analysisNext) Press();
        const CleanerView before = window.model.View;
        const bool analysisWasNext = window.model.AnalysisIsNext();
        trace.clear();
        engine.otherCopyCleaning = true;

        Press();
        EXPECT_EQ(trace, (Trace{L"told: already cleaning"}));
        EXPECT_EQ(window.model.AnalysisIsNext(), analysisWasNext);
        EXPECT_EQ(window.model.View.mainCaption, before.mainCaption);
        for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, before.rows[k - 1].countText) << k;
        EXPECT_FALSE(run.Working());

        // Once that copy has finished, the same press runs.
        engine.otherCopyCleaning = false;
        Press();
        EXPECT_NE(window.model.AnalysisIsNext(), analysisWasNext);
    }
}

// "Shutdown" waits for another copy's pass to end, then analyzes, removes and
// powers off; the wait is a pass of its own for the window (commands refused,
// the main button reads "Stop" and gives the wait up), and a wait given up or
// run out starts nothing and does not power off.
TEST_F(Passes, ShutdownWaitsForAnotherCopysPass) {
    struct Case {
        const char* what;
        bool lockComes;
        bool userGivesUp;
        std::wstring trace;
    } cases[] = {
        {"the other pass ends", true, false,
         L"wait | clear | scan1 | scan2 | scan3 | scan4 | scan5 | scan6 | scan7 | removal | remove1 | remove2 | "
         L"remove3 | remove4 | remove5 | remove6 | commit | log by Shutdown | power-off"},
        {"the user gives up the wait", false, true, L"wait | Yes, cancel"},
        {"the wait runs out", false, false, L"wait | told: already cleaning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace;
        FakeEngine engine(trace);
        FakeWindow window(trace);
        CleaningRun run(engine, window.model);
        engine.otherCopyCleaning = true;
        window.model.Action = AutoAction::CleanAndPowerOff;
        window.model.Shown(window.mask);
        CleanerView whileWaiting;
        bool working = false;
        engine.whileWaiting = [&] {
            whileWaiting = window.model.View;
            working = run.Working();  // the window refuses Close, Shutdown and a showing
            if (c.userGivesUp) window.model.PressMainButton(run);  // "Stop", then Yes
            engine.otherCopyCleaning = !c.lockComes;
            return c.lockComes;
        };
        window.model.RunAutoAction(run);

        EXPECT_EQ(trace, Words(c.trace));
        EXPECT_EQ(whileWaiting.mainCaption, L"Stop");
        EXPECT_FALSE(whileWaiting.sideButtonsEnabled);
        EXPECT_TRUE(working);
        EXPECT_FALSE(run.Working());
        EXPECT_EQ(window.model.View.mainCaption, L"Analyze");
        EXPECT_TRUE(window.model.View.sideButtonsEnabled);
        EXPECT_TRUE(window.model.AnalysisIsNext()) << "after both passes, or none";
    }
}

// Until the window has analyzed, a count would claim a result: the rows say
// so instead, and the main button analyzes. Showing the window, or a press
// refused because another copy cleans, is no analysis.
TEST_F(Passes, RowsSayNotAnalyzedYetUntilTheFirstAnalysis) {
    const auto expectNotAnalyzed = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(window.model.View.mainCaption, L"Analyze");
        EXPECT_TRUE(window.model.View.mainButtonEnabled);
        for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, L"Not analyzed yet") << k;
    };
    expectNotAnalyzed("made");
    window.mask = L"1101111";
    Show();
    expectNotAnalyzed("shown");
    engine.otherCopyCleaning = true;
    Press();
    expectNotAnalyzed("refused while another copy cleans");

    engine.otherCopyCleaning = false;
    Press();
    EXPECT_EQ(Row(1).countText, L"3 items found (3.0 KB)");
    EXPECT_EQ(Row(3).countText, L"0 items found") << "a category the mask leaves out was analyzed as empty";
}

// Remove is greyed out after an analysis that found nothing at all, and only
// then: "Stop" always takes clicks, and a showing (after which the button
// analyzes) or a removal gives it back.
TEST(RemoveButton, IsGreyedAfterAnAnalysisThatFoundNothing) {
    struct Case {
        const char* what;
        std::wstring mask;
        std::array<int, kCategoryCount + 1> available;
        bool cancelInCategory1;
        bool removeEnabled;
    } cases[] = {
        {"found in every category", L"1111111", {0, 3, 2, 1, 4, 1, 5, 2}, false, true},
        {"one registry value only", L"1111111", {0, 0, 0, 0, 0, 0, 0, 1}, false, true},
        {"one file in the last file category only", L"1111111", {0, 0, 0, 0, 0, 0, 1, 0}, false, true},
        {"nothing anywhere", L"1111111", {}, false, false},
        {"items only where the mask leaves out", L"1111100", {0, 0, 0, 0, 0, 0, 4, 2}, false, false},
        {"cancelled before anything was found", L"1111111", {0, 0, 6, 0, 0, 0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace;
        FakeEngine engine(trace);
        FakeWindow window(trace);
        CleaningRun run(engine, window.model);
        window.mask = c.mask;
        engine.available = c.available;
        bool enabledDuringPass = false;
        engine.onScan = [&](int k) {
            enabledDuringPass = window.model.View.mainButtonEnabled;
            if (c.cancelInCategory1 && k == 1) window.model.PressMainButton(run);
        };
        window.model.Shown(window.mask);
        window.model.PressMainButton(run);
        EXPECT_TRUE(enabledDuringPass) << "\"Stop\" must take clicks";
        EXPECT_EQ(window.model.View.mainCaption, L"Remove");
        EXPECT_EQ(window.model.View.mainButtonEnabled, c.removeEnabled);

        // Shown again: what was found waits for Remove; with nothing found
        // the next press analyzes again.
        window.model.Shown(window.mask);
        EXPECT_TRUE(window.model.View.mainButtonEnabled);
        EXPECT_EQ(window.model.AnalysisIsNext(), !c.removeEnabled);
        window.model.PressMainButton(run);
        EXPECT_EQ(window.model.View.mainCaption, c.removeEnabled ? L"Analyze" : L"Remove");
    }
}

// During a pass the running category's row follows the engine's count, at
// most every 250 ms: the files found so far, then the files the removal has
// still to go through; the end of the category gives the usual text, and a
// category that lost nothing gets its analysis text back.
// An exception out of a scan or a removal is stopped at the window procedure
// and the program goes on: the pass must not stay running nor the lock held,
// or the window could never close again and every scheduled run would find
// "another copy cleaning".
TEST(CleaningRunFault, AnExceptionEndsThePassAndLetsTheLockGo) {
    struct Case {
        const char* what;
        bool inRemoval;
        bool shutdown;
    };
    const Case cases[] = {
        {"analysis", false, false},
        {"removal", true, false},
        {"Shutdown's analysis", false, true},
        {"Shutdown's removal", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace;
        FakeEngine engine(trace);
        engine.lockTracing = true;
        (c.inRemoval ? engine.onRemove : engine.onScan) = [](int k) {
            if (k == 2) throw std::runtime_error("out of memory");
        };
        FakeUnattended caller(trace);
        CleaningRun run(engine, caller);
        if (c.inRemoval && !c.shutdown) run.Analyze();
        const auto act = [&] {
            if (c.shutdown) run.CleanAndPowerOff(L"Shutdown");
            else if (c.inRemoval) run.Remove(L"the cleaner window");
            else run.Analyze();
        };
        EXPECT_THROW(act(), std::runtime_error);
        EXPECT_FALSE(run.Working());
        EXPECT_EQ(trace.back(), L"unlock");
        engine.onScan = engine.onRemove = nullptr;
        trace.clear();
        run.Analyze();  // the next pass starts and takes the lock again
        EXPECT_EQ(trace.front(), L"lock");
    }
}

TEST(PassProgress, RowFollowsTheCountAsItGrowsAndShrinks) {
    std::chrono::steady_clock::time_point now{};
    PassControl clocked{{}, [&] { return now; }};
    Trace trace;
    struct CountingEngine : FakeEngine {
        using FakeEngine::FakeEngine;
        std::chrono::steady_clock::time_point* now = nullptr;
        // The engine gives its count after each item; one item takes 100 ms.
        void Work(int items, bool growing) {
            for (int done = 1; done <= items; ++done) {
                Pass().Progress(growing ? done : items - done);
                *now += std::chrono::milliseconds(100);
                Pass().Pump();
            }
        }
        void ScanCategory(int k) override {
            FakeEngine::ScanCategory(k);
            Work(found[k], true);
        }
        int RemoveCategory(int k) override {
            Work(found[k], false);
            return FakeEngine::RemoveCategory(k);
        }
    } machine(trace);
    machine.passInUse = &clocked;
    machine.now = &now;
    machine.available = {0, 10, 4, 0, 0, 0, 0, 0};
    machine.deletable = {0, 10, 0, 0, 0, 0, 0, 0};
    machine.registryGone = std::nullopt;
    FakeWindow window(trace);
    std::array<std::vector<std::wstring>, kCategoryCount + 1> texts;  // each row's texts as painted, in order
    window.onViewChanged = [&] {
        for (int k = 1; k <= kCategoryCount; ++k) {
            auto& seen = texts[k];
            const std::wstring& text = window.model.View.rows[k - 1].countText;
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        }
    };
    CleaningRun run(machine, window.model);
    window.model.Shown(window.mask);
    window.model.PressMainButton(run);
    window.model.PressMainButton(run);

    EXPECT_EQ(texts[1], (Trace{L"Not analyzed yet", L"0 items found", L"3 items found", L"6 items found",
                               L"9 items found", L"10 items found (10.0 KB)", L"7 items left", L"4 items left",
                               L"1 item left", L"10 items cleaned (10.0 KB)"}));
    EXPECT_EQ(texts[2], (Trace{L"Not analyzed yet", L"0 items found", L"3 items found", L"4 items found (4.0 KB)",
                               L"1 item left", L"4 items found (4.0 KB)"}));
}

// The keep list comes from the caller as each analysis begins, never from
// the one before: an entry the user removed offers its items again.
TEST_F(Passes, EachAnalysisReadsTheKeepListAfresh) {
    window.keep = {{KeepKind::File, L"C:\\Temp\\a.txt"}};
    Show();
    Press();
    EXPECT_EQ(window.keepReads, 1);
    EXPECT_TRUE(engine.keepOfAnalysis.KeepsFile(L"C:\\Temp\\a.txt"));
    window.keep = {{KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\T\\N"}};
    Press();  // the removal reads it too (see the next test)
    EXPECT_EQ(window.keepReads, 2);
    Press();
    EXPECT_EQ(window.keepReads, 3);
    EXPECT_FALSE(engine.keepOfAnalysis.KeepsFile(L"C:\\Temp\\a.txt"));
    EXPECT_TRUE(engine.keepOfAnalysis.KeepsValue(L"HKEY_CURRENT_USER\\SOFTWARE\\T\\N"));
}

// What the user put on the keep list between Analyze and Remove (the Keep
// list window, Restore while the window was hidden) is what the removal
// leaves out, not the list the analysis had.
TEST_F(Passes, TheRemovalLeavesOutWhatTheListKeepsWhenItBegins) {
    Show();
    Press();
    window.keep = {{KeepKind::Folder, L"C:\\Temp\\project"}, {KeepKind::Value, L"HKEY_CURRENT_USER\\SOFTWARE\\T\\N"}};
    Press();
    EXPECT_TRUE(engine.keepOfRemoval.KeepsFile(L"C:\\Temp\\project\\a.obj"));
    EXPECT_TRUE(engine.keepOfRemoval.KeepsValue(L"HKEY_CURRENT_USER\\SOFTWARE\\T\\N"));
    EXPECT_FALSE(engine.keepOfAnalysis.KeepsFile(L"C:\\Temp\\project\\a.obj"));
}

TEST(CleaningRunKeepList, TheUnattendedRunAnalyzesWithItsCallersList) {
    Trace trace;
    FakeEngine engine(trace);
    FakeUnattended caller(trace);
    CleaningRun run(engine, caller);
    run.Clean(L"/AUTO");
    EXPECT_TRUE(engine.keepOfAnalysis.KeepsFile(L"C:\\Kept\\x.tmp"));
}

// After Details, a row shows what stays ticked; all ticked again, it says
// what the analysis found.
TEST_F(Passes, RowShowsTheSelectionMadeInDetails) {
    Show();
    Press();
    window.model.SelectionChanged(1, {2, 3, 2048});
    EXPECT_EQ(Row(1).countText, L"2 of 3 selected");
    EXPECT_FALSE(Row(1).green);
    window.model.SelectionChanged(7, {0, 2, std::nullopt});
    EXPECT_EQ(Row(7).countText, L"0 of 2 selected");
    window.model.SelectionChanged(1, {3, 3, 3072});
    EXPECT_EQ(Row(1).countText, L"3 items found (3.0 KB)");
    window.model.SelectionChanged(9, {1, 2, 0});  // no such row: nothing happens
    Press();
    EXPECT_EQ(Row(1).countText, L"3 items cleaned (3.0 KB)");
}

TEST(RowTexts, CountsSizesAndSelections) {
    constexpr std::uint64_t k81MB = 8493466;  // 8.1 MB
    struct Case {
        std::wstring text, expected;
    };
    const Case cases[] = {
        {FoundText(352, k81MB), L"352 items found (8.1 MB)"},
        {FoundText(1, 512), L"1 item found (512 B)"},
        {FoundText(0, 0), L"0 items found"},
        {FoundText(12, std::nullopt), L"12 items found"},
        {FoundText(1210, 1536), L"1,210 items found (1.5 KB)"},
        // Nothing left to clean because the keep list kept it all: never a clean-looking "0 items found".
        {FoundText(0, 0, 254), L"254 items kept by your keep list"},
        {FoundText(0, std::nullopt, 1), L"1 item kept by your keep list"},
        {FoundText(0, 0, 99999), L"99,999 items kept by your keep list"},
        {FoundText(0, 0, 1234567), L"1,234,567 kept by your keep list"},
        {FoundText(12, std::nullopt, 4), L"12 items found"},
        {CleanedText(352, k81MB), L"352 items cleaned (8.1 MB)"},
        {CleanedText(12, std::nullopt), L"12 items cleaned"},
        {CleanedText(1234567, 1073636966), L"1,234,567 items cleaned (1024 MB)"},
        {CountText(999, L"found"), L"999 items found"},
        {CountText(1000, L"found"), L"1,000 items found"},
        {CountText(1234567, L"left"), L"1,234,567 items left"},
        {SelectionText({1204, 1210, std::nullopt}), L"1,204 of 1,210 selected"},
        {SelectionText({0, 1, 0}), L"0 of 1 selected"},
        {GroupedNumber(0), L"0"},
        {GroupedNumber(100000), L"100,000"},
        {GroupedNumber(4294967296), L"4,294,967,296"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// Only a caller that asks for it (the automatic run) leaves the young files
// of the temporary folders; the window and /AUTO take them as before.
TEST(CleaningRunRecentFiles, TheCallerDecidesForEachAnalysis) {
    class AutomaticCaller : public FakeUnattended {
    public:
        using FakeUnattended::FakeUnattended;
        std::uint64_t TempFilesKeptSince() override { return 1234; }
    };
    Trace trace;
    FakeEngine engine{trace};
    AutomaticCaller automatic{trace};
    CleaningRun(engine, automatic).Clean(L"automatic cleaning");
    EXPECT_EQ(engine.tempKeptSince, 1234u);

    FakeUnattended unattended{trace};
    CleaningRun(engine, unattended).Clean(L"/AUTO");
    EXPECT_EQ(engine.tempKeptSince, 0u);

    FakeWindow window{trace};
    CleaningRun windowRun(engine, window.model);
    engine.tempKeptSince.reset();
    windowRun.Analyze();
    EXPECT_EQ(engine.tempKeptSince, 0u);
}
