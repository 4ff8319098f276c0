#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ui/CleanerPasses.h"

namespace {

// A machine with a fixed number of items per category; records what the
// passes ask of it.
class FakeHost : public CleanerHost {
public:
    std::wstring mask = L"1111111";
    std::array<int, kCategoryCount + 1> available{0, 3, 2, 0, 4, 1, 5, 2};  // index = category
    std::array<int, kCategoryCount + 1> found{};
    std::array<int, kCategoryCount + 1> deletable{0, 3, 0, 0, 4, 1, 2, 0};  // how many of the found files can go
    std::optional<int> registryGone = 2;
    std::vector<std::wstring> calls;
    std::function<void()> onScan;  // runs inside a category's scan, as a pump would
    bool confirm = true;
    int powerOffs = 0;
    int commits = 0;

    std::wstring ReloadMask() override { return mask; }
    std::wstring CurrentMask() override { return mask; }
    void ClearFoundLists() override {
        found.fill(0);
        calls.push_back(L"clear");
    }
    void ScanCategory(int k) override {
        calls.push_back(L"scan" + std::to_wstring(k));
        found[k] = available[k];
        if (onScan) onScan();
    }
    void ScanRegistry() override {
        calls.push_back(L"scan7");
        found[kRegistryCategory] = available[kRegistryCategory];
    }
    int FoundCount(int k) override { return found[k]; }
    int RemoveCategory(int k) override {
        calls.push_back(L"remove" + std::to_wstring(k));
        return std::min(found[k], deletable[k]);
    }
    std::optional<int> CommitRegistry() override {
        ++commits;
        return found[kRegistryCategory] > 0 ? registryGone : std::nullopt;
    }
    void Pump() override {}
    bool ConfirmCancel() override { return confirm; }
    void PowerOff() override { ++powerOffs; }
    void ViewChanged() override {}
    std::vector<std::wstring> hooks;  // the pass lock and removal brackets, in order
    bool otherCopyCleaning = false;    // another copy holds the pass lock
    std::function<bool()> whileWaiting;  // runs inside the wait for the lock; true when it came
    bool TakePassLock() override {
        hooks.push_back(otherCopyCleaning ? L"lock refused" : L"lock");
        return !otherCopyCleaning;
    }
    bool WaitForPassLock() override {
        hooks.push_back(L"wait");
        return whileWaiting ? whileWaiting() : !otherCopyCleaning;
    }
    void ReleasePassLock() override { hooks.push_back(L"unlock"); }
    void ReportOtherCopyCleaning() override { hooks.push_back(L"told: already cleaning"); }
    void RemovalBegins() override { hooks.push_back(L"removal"); }
    void RemovalEnded(bool partOfShutdown) override {
        hooks.push_back(partOfShutdown ? L"removed, power-off next" : L"removed");
        hooks.push_back(L"powerOffs=" + std::to_wstring(powerOffs));
    }
};

class Passes : public ::testing::Test {
protected:
    FakeHost host;
    PassControl pass;
    CleanerPasses passes{host, pass};

    const CategoryRow& Row(int k) const { return passes.View.rows[k - 1]; }
    void Show() { passes.ShowForm(); }
};

}  // namespace

TEST_F(Passes, AnalysisThenRemovalWithEveryCategoryEnabled) {
    Show();
    EXPECT_TRUE(passes.View.autoActionTimerEnabled);
    EXPECT_EQ(passes.PassCounter(), 1);
    passes.OnActionButton();
    EXPECT_EQ(passes.View.mainCaption, L"Remove");
    EXPECT_FALSE(pass.Working());
    EXPECT_EQ(passes.PassCounter(), 2);
    const wchar_t* afterScan[] = {L"3 items found", L"2 items found", L"0 items found", L"4 items found",
                                  L"1 item found", L"5 items found", L"2 items found"};
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, afterScan[k - 1]) << k;
        EXPECT_FALSE(Row(k).green);
        EXPECT_TRUE(Row(k).linkEnabled);
    }
    EXPECT_FALSE(passes.View.dotsTimerEnabled);
    for (int d = 0; d < 5; ++d) EXPECT_FALSE(passes.View.unlitDotShown[d] || passes.View.litDotShown[d]);

    passes.OnActionButton();
    EXPECT_EQ(passes.View.mainCaption, L"Analyze");
    EXPECT_EQ(passes.PassCounter(), 3);
    // Categories with deletions turn green with the number deleted; the
    // others keep the analysis text in black.
    const wchar_t* afterRemoval[] = {L"3 items cleaned", L"2 items found", L"0 items found", L"4 items cleaned",
                                     L"1 item cleaned", L"2 items cleaned", L"2 items cleaned"};
    const bool green[] = {true, false, false, true, true, true, true};
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, afterRemoval[k - 1]) << k;
        EXPECT_EQ(Row(k).green, green[k - 1]) << k;
    }
}

TEST_F(Passes, RegistryCountIsWhatWasReallyDeletedAndGreenOnlyAboveZero) {
    host.mask = L"0000001";
    host.registryGone = 0;
    Show();
    passes.OnActionButton();
    passes.OnActionButton();
    EXPECT_EQ(Row(7).countText, L"0 items cleaned");
    EXPECT_FALSE(Row(7).green);
}

TEST_F(Passes, AllCategoriesDisabled) {
    host.mask = L"0000000";
    Show();
    for (int k = 1; k <= kCategoryCount; ++k) EXPECT_FALSE(Row(k).enabled);
    passes.OnActionButton();
    for (int k = 1; k <= kCategoryCount; ++k) {
        EXPECT_EQ(Row(k).countText, L"0 items found");
        EXPECT_FALSE(Row(k).linkEnabled);
    }
    passes.OnActionButton();
    EXPECT_EQ(host.commits, 1);
    for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, L"0 items found");
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"scan1"), 0);
}

TEST_F(Passes, AnOddMaskCharacterNeitherGreysNorScans) {
    host.mask = L"1x11111";
    Show();
    EXPECT_TRUE(Row(2).enabled);
    EXPECT_TRUE(Row(2).linkEnabled);
    passes.OnActionButton();
    EXPECT_EQ(Row(2).countText, L"0 items found");
    EXPECT_FALSE(Row(2).linkEnabled);
    EXPECT_TRUE(Row(2).enabled);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"scan2"), 0);
}

TEST_F(Passes, CancellingAnAnalysisKeepsWhatWasCollected) {
    Show();
    host.onScan = [&] {
        if (host.calls.back() == L"scan3") passes.OnActionButton();  // the user presses "Stop"
    };
    host.available[3] = 6;
    passes.OnActionButton();
    EXPECT_EQ(Row(2).countText, L"2 items found");
    EXPECT_EQ(Row(3).countText, L"6 items found");
    for (int k = 4; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, L"0 items found") << k;
    EXPECT_EQ(passes.View.mainCaption, L"Remove");
    EXPECT_FALSE(pass.Working());

    host.onScan = nullptr;
    passes.OnActionButton();
    EXPECT_EQ(host.calls.back(), L"remove6");
    EXPECT_EQ(host.commits, 1) << "nothing found in category 7, so nothing is imported";
}

TEST_F(Passes, AnsweringNoLetsThePassGoOn) {
    Show();
    host.confirm = false;
    host.onScan = [&] {
        if (host.calls.back() == L"scan2") passes.OnActionButton();
    };
    passes.OnActionButton();
    EXPECT_EQ(Row(7).countText, L"2 items found");
}

TEST_F(Passes, ShutdownModeRemovesAndPowersOffEvenAfterACancelledAnalysis) {
    passes.Action = AutoAction::CleanAndPowerOff;
    Show();
    host.onScan = [&] {
        if (host.calls.back() == L"scan1") passes.OnActionButton();
    };
    passes.OnAutoActionTimer();
    EXPECT_FALSE(passes.View.autoActionTimerEnabled);
    EXPECT_EQ(host.powerOffs, 1);
    EXPECT_EQ(passes.PassCounter(), 3);
    EXPECT_EQ(Row(1).countText, L"3 items cleaned");
    EXPECT_EQ(Row(2).countText, L"0 items found");
}

TEST_F(Passes, TheLineAboveTheCategoriesSaysWhenTheItemsGo) {
    const std::wstring now = L"These items can be removed now:";
    const std::wstring beforeShutdown = L"These items are removed before the PC shuts down:";
    passes.Action = AutoAction::Analyze;
    Show();
    EXPECT_EQ(passes.View.header, now);
    passes.OnAutoActionTimer();
    EXPECT_EQ(passes.View.header, now) << "after an analysis, Remove removes them";

    // "Shutdown": from the showing, a second before it starts, to its end.
    passes.Action = AutoAction::CleanAndPowerOff;
    Show();
    EXPECT_EQ(passes.View.header, beforeShutdown);
    std::vector<std::wstring> during;
    host.onScan = [&] { during.push_back(passes.View.header); };
    passes.OnAutoActionTimer();
    EXPECT_EQ(host.powerOffs, 1);
    EXPECT_EQ(during, std::vector<std::wstring>(during.size(), beforeShutdown));
    EXPECT_FALSE(during.empty());
    EXPECT_EQ(passes.View.header, beforeShutdown) << "the Shutdown pass removed them";

    // The PC did not power off: a pass the user starts removes its items now.
    host.onScan = nullptr;
    passes.OnActionButton();
    EXPECT_EQ(passes.View.header, now);
}

TEST_F(Passes, CommandsAreRefusedWhileAPassRuns) {
    Show();
    bool couldHide = true;
    bool couldShow = true;
    host.onScan = [&] {
        couldHide = passes.CanHide();
        couldShow = passes.ShowHandlingAllowed();
        passes.OnShutdownButton();
    };
    passes.OnActionButton();
    EXPECT_FALSE(couldHide);
    EXPECT_FALSE(couldShow) << "a showing during a pass must not reset it";
    EXPECT_EQ(host.powerOffs, 0);
    EXPECT_TRUE(passes.CanHide());
    EXPECT_TRUE(passes.ShowHandlingAllowed());
}

TEST_F(Passes, ShowingAgainKeepsCaptionAndCountsButAnalyzesNext) {
    Show();
    passes.OnActionButton();
    Show();
    EXPECT_EQ(passes.View.mainCaption, L"Remove");
    EXPECT_EQ(Row(1).countText, L"3 items found");
    EXPECT_EQ(passes.PassCounter(), 1);
    passes.OnActionButton();
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"clear"), 2);
}

TEST_F(Passes, DotsLightOneByOneAndGoOutTogether) {
    Show();
    host.onScan = [&] {
        if (host.calls.back() != L"scan1") return;
        EXPECT_TRUE(passes.View.dotsTimerEnabled);
        for (int tick = 1; tick <= 5; ++tick) {
            passes.OnDotsTimer();
            for (int d = 0; d < 5; ++d) {
                EXPECT_EQ(passes.View.litDotShown[d], d < tick) << tick;
                EXPECT_EQ(passes.View.unlitDotShown[d], d >= tick) << tick;
            }
        }
        passes.OnDotsTimer();
        for (int d = 0; d < 5; ++d) EXPECT_TRUE(passes.View.unlitDotShown[d] && !passes.View.litDotShown[d]);
    };
    passes.OnActionButton();
}

TEST_F(Passes, RowsTakeTheirGreyStateFromTheMaskTheAnalysisUses) {
    host.mask = L"1101111";
    Show();
    EXPECT_FALSE(Row(3).enabled);
    // The wizard, open meanwhile, ticks category 3 and clears category 5.
    host.mask = L"1111011";
    passes.OnActionButton();
    EXPECT_TRUE(Row(3).enabled);
    EXPECT_TRUE(Row(3).linkEnabled);
    EXPECT_FALSE(Row(5).enabled);
    EXPECT_FALSE(Row(5).linkEnabled);
    EXPECT_EQ(Row(5).countText, L"0 items found");
    const auto scanned = [&](const wchar_t* call) {
        return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
    };
    EXPECT_TRUE(scanned(L"scan3"));
    EXPECT_FALSE(scanned(L"scan5"));
}

TEST(CountText, SingularForOneItem) {
    EXPECT_EQ(CountText(0, L"found"), L"0 items found");
    EXPECT_EQ(CountText(1, L"found"), L"1 item found");
    EXPECT_EQ(CountText(1, L"cleaned"), L"1 item cleaned");
    EXPECT_EQ(CountText(21, L"cleaned"), L"21 items cleaned");
}

// Every pass holds the pass lock ("Shutdown" once for its two passes and the
// power-off), and a removal says whether the power-off follows: the tray
// notice and the log's "started by" rest on it.
TEST_F(Passes, RemovalReportsWhetherItIsPartOfShutdown) {
    using Calls = std::vector<std::wstring>;
    Show();
    passes.OnActionButton();
    passes.OnActionButton();
    EXPECT_EQ(host.hooks,
              (Calls{L"lock", L"unlock", L"lock", L"removal", L"removed", L"powerOffs=0", L"unlock"}));

    host.hooks.clear();
    passes.Action = AutoAction::CleanAndPowerOff;
    Show();
    passes.OnAutoActionTimer();
    EXPECT_EQ(host.hooks, (Calls{L"lock", L"removal", L"removed, power-off next", L"powerOffs=0", L"unlock"}));
    EXPECT_EQ(host.powerOffs, 1);

    // A removal pressed by hand after "Shutdown" was once chosen is the window's own.
    host.hooks.clear();
    Show();
    passes.OnActionButton();
    passes.OnActionButton();
    EXPECT_EQ(host.hooks,
              (Calls{L"lock", L"unlock", L"lock", L"removal", L"removed", L"powerOffs=1", L"unlock"}));
}

// While another copy (an unattended run) cleans, the window's Analyze and
// Remove say so and start nothing: no list is emptied, scanned or removed,
// and the window stays as it was.
TEST_F(Passes, AnalyzeAndRemoveStartNothingWhileAnotherCopyCleans) {
    using Calls = std::vector<std::wstring>;
    for (const bool analysisNext : {true, false}) {
        SCOPED_TRACE(analysisNext ? "Analyze" : "Remove");
        host = FakeHost{};
        Show();
        if (!analysisNext) passes.OnActionButton();
        const CleanerView before = passes.View;
        const int counter = passes.PassCounter();
        host.calls.clear();
        host.hooks.clear();
        host.otherCopyCleaning = true;

        passes.OnActionButton();
        EXPECT_EQ(host.hooks, (Calls{L"lock refused", L"told: already cleaning"}));
        EXPECT_TRUE(host.calls.empty()) << testing::PrintToString(host.calls);
        EXPECT_EQ(host.commits, 0);
        EXPECT_EQ(passes.PassCounter(), counter);
        EXPECT_EQ(passes.View.mainCaption, before.mainCaption);
        for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, before.rows[k - 1].countText) << k;
        EXPECT_FALSE(pass.Working());

        // Once that copy has finished, the same press runs.
        host.otherCopyCleaning = false;
        passes.OnActionButton();
        EXPECT_EQ(passes.PassCounter(), counter + 1);
        EXPECT_EQ(host.hooks.back(), L"unlock");
    }
}

// "Shutdown" waits for another copy's pass to end, then analyzes, removes and
// powers off; the wait is a pass of its own for the window (commands refused,
// the main button reads "Stop" and gives the wait up), and a wait given up or
// run out starts nothing and does not power off.
TEST_F(Passes, ShutdownWaitsForAnotherCopysPass) {
    using Calls = std::vector<std::wstring>;
    struct Case {
        const char* what;
        bool lockComes;
        bool userGivesUp;
        Calls hooks;
    } cases[] = {
        {"the other pass ends", true, false,
         {L"lock refused", L"wait", L"removal", L"removed, power-off next", L"powerOffs=0", L"unlock"}},
        {"the user gives up the wait", false, true, {L"lock refused", L"wait"}},
        {"the wait runs out", false, false, {L"lock refused", L"wait", L"told: already cleaning"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host = FakeHost{};
        host.otherCopyCleaning = true;
        passes.Action = AutoAction::CleanAndPowerOff;
        Show();
        CleanerView whileWaiting;
        bool couldHide = true, couldShow = true;
        host.whileWaiting = [&] {
            whileWaiting = passes.View;
            couldHide = passes.CanHide();
            couldShow = passes.ShowHandlingAllowed();
            passes.OnShutdownButton();  // refused: no power-off in the middle of the wait
            if (c.userGivesUp) passes.OnActionButton();  // "Stop", then Yes
            host.otherCopyCleaning = !c.lockComes;
            return c.lockComes;
        };
        passes.OnAutoActionTimer();

        EXPECT_EQ(host.hooks, c.hooks);
        EXPECT_EQ(whileWaiting.mainCaption, L"Stop");
        EXPECT_FALSE(whileWaiting.sideButtonsEnabled);
        EXPECT_FALSE(couldHide);
        EXPECT_FALSE(couldShow);
        EXPECT_FALSE(pass.Working());
        const bool ran = c.lockComes;
        EXPECT_EQ(host.powerOffs, ran ? 1 : 0);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"scan1"), ran ? 1 : 0);
        EXPECT_EQ(host.commits, ran ? 1 : 0);
        EXPECT_EQ(passes.View.mainCaption, L"Analyze");
        EXPECT_TRUE(passes.View.sideButtonsEnabled);
        EXPECT_EQ(passes.PassCounter(), ran ? 3 : 1);
    }
}

// Until the window has analyzed, a count would claim a result: the rows say
// so instead, and the main button analyzes. Showing the window, or a press
// refused because another copy cleans, is no analysis.
TEST_F(Passes, RowsSayNotAnalyzedYetUntilTheFirstAnalysis) {
    const auto expectNotAnalyzed = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(passes.View.mainCaption, L"Analyze");
        EXPECT_TRUE(passes.View.mainButtonEnabled);
        for (int k = 1; k <= kCategoryCount; ++k) EXPECT_EQ(Row(k).countText, L"Not analyzed yet") << k;
    };
    expectNotAnalyzed("made");
    host.mask = L"1101111";
    Show();
    expectNotAnalyzed("shown");
    host.otherCopyCleaning = true;
    passes.OnActionButton();
    expectNotAnalyzed("refused while another copy cleans");

    host.otherCopyCleaning = false;
    passes.OnActionButton();
    EXPECT_EQ(Row(1).countText, L"3 items found");
    EXPECT_EQ(Row(3).countText, L"0 items found") << "a category the mask leaves out was analyzed as empty";
}

// Remove is greyed out after an analysis that found nothing at all, and only
// then: "Stop" always takes clicks, and a showing (after which the button
// analyzes) or a removal gives it back.
TEST_F(Passes, RemoveIsGreyedAfterAnAnalysisThatFoundNothing) {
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
        host = FakeHost{};
        host.mask = c.mask;
        host.available = c.available;
        bool enabledDuringPass = false;
        host.onScan = [&] {
            enabledDuringPass = passes.View.mainButtonEnabled;
            if (c.cancelInCategory1 && host.calls.back() == L"scan1") passes.OnActionButton();
        };
        Show();
        passes.OnActionButton();
        EXPECT_TRUE(enabledDuringPass) << "\"Stop\" must take clicks";
        EXPECT_EQ(passes.View.mainCaption, L"Remove");
        EXPECT_EQ(passes.View.mainButtonEnabled, c.removeEnabled);

        Show();  // the next press analyzes again
        EXPECT_TRUE(passes.View.mainButtonEnabled);
        passes.OnActionButton();
        passes.OnActionButton();  // the removal, as "Shutdown" and /AUTO press it
        EXPECT_EQ(passes.View.mainCaption, L"Analyze");
        EXPECT_TRUE(passes.View.mainButtonEnabled);
    }
}

// During a pass the running category's row follows the engine's count, at
// most every 250 ms: the files found so far, then the files the removal has
// still to go through; the end of the category gives the usual text, and a
// category that lost nothing gets its analysis text back.
TEST(PassProgress, RowFollowsTheCountAsItGrowsAndShrinks) {
    std::chrono::steady_clock::time_point now{};
    PassControl pass{{}, [&] { return now; }};
    struct CountingHost : FakeHost {
        PassControl* pass = nullptr;
        std::chrono::steady_clock::time_point* now = nullptr;
        CleanerView* view = nullptr;
        std::array<std::vector<std::wstring>, kCategoryCount + 1> texts;  // each row's texts as painted, in order
        // The engine gives its count after each item; one item takes 100 ms.
        void Work(int items, bool growing) {
            for (int done = 1; done <= items; ++done) {
                pass->Progress(growing ? done : items - done);
                *now += std::chrono::milliseconds(100);
                pass->Pump();
            }
        }
        void ScanCategory(int k) override {
            FakeHost::ScanCategory(k);
            Work(found[k], true);
        }
        int RemoveCategory(int k) override {
            Work(found[k], false);
            return FakeHost::RemoveCategory(k);
        }
        void ViewChanged() override {
            for (int k = 1; k <= kCategoryCount; ++k) {
                auto& seen = texts[k];
                const std::wstring& text = view->rows[k - 1].countText;
                if (seen.empty() || seen.back() != text) seen.push_back(text);
            }
        }
    } host;
    host.pass = &pass;
    host.now = &now;
    host.available = {0, 10, 4, 0, 0, 0, 0, 0};
    host.deletable = {0, 10, 0, 0, 0, 0, 0, 0};
    host.registryGone = std::nullopt;
    CleanerPasses passes{host, pass};
    host.view = &passes.View;
    passes.ShowForm();
    passes.OnActionButton();
    passes.OnActionButton();

    using Texts = std::vector<std::wstring>;
    EXPECT_EQ(host.texts[1], (Texts{L"Not analyzed yet", L"0 items found", L"3 items found", L"6 items found", L"9 items found",
                                    L"10 items found", L"7 items left", L"4 items left",
                                    L"1 item left", L"10 items cleaned"}));
    EXPECT_EQ(host.texts[2], (Texts{L"Not analyzed yet", L"0 items found", L"3 items found", L"4 items found", L"1 item left",
                                    L"4 items found"}));
}
