#include "ui/CleanerWindow.h"

#include "cleaning/CleaningLog.h"
#include "win32/FileSystem.h"
#include "cleaning/SystemLocations.h"
#include "resources/Art.h"
#include "ui/CategoryTexts.h"
#include "ui/ItemListWindow.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/MessageWindow.h"
#include "wingui/MessageLoop.h"
#include "base/ExternalNames.h"

namespace {

constexpr int kRowTop = 64;
constexpr int kRowHeight = 24;
constexpr wingui::ColorRef kCleanedGreen = wingui::RGBColor(0, 128, 0);
// The last link paints its own background, in the window colour.
constexpr wingui::ColorRef kLinkBackground = wingui::RGBColor(236, 233, 216);

int RowTop(int category) { return kRowTop + kRowHeight * (category - 1); }

// The focus stops: the seven links, then the main button, Shutdown, Close.
constexpr int kMainButtonStop = kCategoryCount;

// The lines of the item list: the description lines of category 7, the full
// paths of a file category (built only now).
base::StringList ItemLinesOf(const FoundItems& found, int category) {
    if (category == kRegistryCategory) return found.Registry.Found();
    base::StringList lines;
    if (const FoundFiles* files = found.FilesOf(category))
        files->ForEach([&](const std::wstring& path, uint64_t) { lines.Add(path); });
    return lines;
}

}  // namespace

CleanerWindow::CleanerWindow(const Locations& startUp, Settings& settings, LocationSource discover)
    : SkinnedWindow({32, std::nullopt}), EngineHost(startUp, std::move(discover), settings) {
    CreateSkinned(external::kCleanerWindowClass, L"Vesperlock", ART_SKIN_CLEANER);
    BuildControls();
    BindButtons();
    SetStops();
    autoActionTimer_.SetInterval(1000);
    autoActionTimer_.OnTimer = [this] { OnAutoActionTimer(); };
    dotsTimer_.SetInterval(500);
    dotsTimer_.OnTimer = [this] { OnDotsTimer(); };
    CreateForm();
}

CleanerWindow::~CleanerWindow() {
    DestroyForm();
    autoActionTimer_.SetEnabled(false);
    dotsTimer_.SetEnabled(false);
    DestroyHandle();
}

void CleanerWindow::BuildControls() {
    AddActionLabel(16, L"Vesperlock");
    InfoLabel.SetBounds(144, 32, 0, 0);
    InfoLabel.Font = SkinFont(11, false, wingui::kWindowTextColor);
    InfoLabel.SetAutoSize(true);
    InfoLabel.SetCaption(kRemovableNowHeader);
    AddControl(InfoLabel);
    for (int k = 1; k <= kCategoryCount; ++k) BuildRow(k);
    for (int d = 0; d < 5; ++d) {
        for (auto* dot : {&UnlitDots[d], &LitDots[d]}) {
            dot->SetBounds(192 + 32 * d, 240, 12, 12);
            dot->SetVisible(false);
        }
        UnlitDots[d].SetPicture(wingui::Bitmap::FromResource(ART_DOT_OFF));
        LitDots[d].SetPicture(wingui::Bitmap::FromResource(ART_DOT_ON));
        AddControl(UnlitDots[d]);
        AddControl(LitDots[d]);
    }
    AddPictureButton(ActionButton, 48, 282, L"Analyze");
    AddPictureButton(ShutdownButton, 192, 282, L"Shutdown");
    AddPictureButton(CloseButton, 328, 282, L"Close");
}

void CleanerWindow::BuildRow(int k) {
    wingui::Label& caption = CategoryCaptions[k - 1];
    caption.SetBounds(40, RowTop(k), 0, 0);
    caption.Font = SkinFont(11, true, wingui::kWindowTextColor);
    caption.SetAutoSize(true);
    caption.SetCaption(categories::Caption(k));

    wingui::Label& count = CountLabels[k - 1];
    // Wide enough for the count of a cleaning of a million files; it grows
    // to the right, where the captions, which can reach x 208, are not.
    count.SetBounds(208, RowTop(k), 149, 14);
    count.Font = SkinFont(11, true);
    count.Alignment = wingui::TextAlign::Center;
    count.SetCaption(kNotAnalyzedText);

    wingui::Label& link = DetailLinks[k - 1];
    link.SetBounds(400, RowTop(k), 0, 0);
    link.Font = SkinFont(11, false, wingui::kWindowTextColor);
    link.Font.Underline = true;
    link.Cursor = wingui::CursorShape::Hand;
    if (k == kRegistryCategory) {
        link.Transparent = false;
        link.Color = kLinkBackground;
    }
    link.SetAutoSize(true);
    link.SetCaption(L"Details");
    link.OnClick = [this](wingui::Control& sender) { DetailLabelClick(sender); };

    AddControl(caption);
    AddControl(count);
    AddControl(link);
}

void CleanerWindow::BindButtons() {
    SkinnedWindow::BindButtons({ActionButton.Parts(), ShutdownButton.Parts(), CloseButton.Parts()},
                               {[this](wingui::Control& s) { OnActionButton(s); },
                                [this](wingui::Control& s) { OnShutdownButton(s); },
                                [this](wingui::Control& s) { OnCloseButton(s); }});
}

void CleanerWindow::SetStops() {
    // Reading order: the links from the top, then the buttons from the
    // left. The focus starts on the main button.
    std::vector<wingui::FocusStop> stops;
    for (int k = 1; k <= kCategoryCount; ++k) stops.push_back(LinkStop(DetailLinks[k - 1], categories::Caption(k)));
    for (skin::ButtonControls* button : {&ActionButton, &ShutdownButton, &CloseButton})
        stops.push_back(ButtonStop(*button));
    SetFocusStops(std::move(stops), kMainButtonStop);
}

void CleanerWindow::CreateForm() { CutOutline(); }

void CleanerWindow::DestroyForm() { DeleteLeftoverRegScript(engine_.Where()); }

bool CleanerWindow::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void CleanerWindow::Show() {
    if (passes_.ShowHandlingAllowed()) ShowForm();
    ShowWindow(Handle(), SW_SHOW);
}

void CleanerWindow::Hide() {
    // Closed within the second after "Clean" or "Shutdown" (Esc, say), the
    // window calls off its automatic action rather than run it unseen.
    passes_.View.autoActionTimerEnabled = false;
    autoActionTimer_.SetEnabled(false);
    ShowWindow(Handle(), SW_HIDE);
}

void CleanerWindow::ShowForm() {
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // Lower right, just above the taskbar: the maximized size slightly
    // exceeds the work area. Where the taskbar is taller or elsewhere, that
    // place can cover it or leave the buttons off screen, so the window is
    // then moved into the work area of its monitor.
    const int left = GetSystemMetrics(SM_CXMAXIMIZED) - width - 12;
    const int top = GetSystemMetrics(SM_CYMAXIMIZED) - height - 32;
    const RECT wanted{left, top, left + width, top + height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    skin::Rect place{left, top, left + width, top + height};
    if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor))
        place = skin::FitInside(place, {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right,
                                        monitor.rcWork.bottom});
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    InvalidateRect(Handle(), nullptr, FALSE);
    passes_.ShowForm();
}

void CleanerWindow::OnAutoActionTimer() {
    autoActionTimer_.SetEnabled(false);
    passes_.OnAutoActionTimer();
}

void CleanerWindow::OnDotsTimer() { passes_.OnDotsTimer(); }

void CleanerWindow::OnActionButton(wingui::Control&) {
    // A greyed Remove takes no Enter either.
    if (passes_.View.mainButtonEnabled) passes_.OnActionButton();
}

void CleanerWindow::OnShutdownButton(wingui::Control&) { passes_.OnShutdownButton(); }

void CleanerWindow::OnCloseButton(wingui::Control&) {
    if (passes_.CanHide()) Hide();
}

void CleanerWindow::DetailLabelClick(wingui::Control& sender) {
    if (engine_.Pass().Working()) return;
    int category = 0;
    for (int k = 1; k <= kCategoryCount; ++k)
        if (&sender == &DetailLinks[k - 1]) category = k;
    if (category == 0) return;
    if (passes_.AnalysisIsNext()) {
        ShowCategoryInfo(category, CategoryCaptions[category - 1].Caption(), engine_.Where());
        return;
    }
    if (engine_.FoundCount(category) == 0)
        ShowMessageWindow(L"You have nothing to view");
    else
        ShowItemList(ItemLinesOf(engine_.Found(), category));
}

LRESULT CleanerWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        // A close request hides the window, but never during a pass.
        if (passes_.CanHide()) Hide();
        return 0;
    }
    return SkinnedWindow::WndProc(msg, wParam, lParam);
}

bool CleanerWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_RETURN && key != VK_ESCAPE) return SkinnedWindow::DialogKey(key, repeat);
    if (repeat) return true;
    if (key == VK_ESCAPE) {
        OnCloseButton(CloseButton.caption);
        return true;
    }
    // Enter presses the focused button or link, as in the system's dialogs:
    // Close or a "Details" link reached by Tab must never start a removal.
    // During a pass the other controls are greyed and Enter offers to stop.
    const int focused = Focus().Focused();
    if (focused < 0 || focused == kMainButtonStop || engine_.Pass().Working())
        OnActionButton(ActionButton.caption);
    else
        PressFocused();
    return true;
}

void CleanerWindow::Render() {
    const CleanerView& view = passes_.View;
    InfoLabel.SetCaption(view.header);
    ActionButton.caption.SetCaption(view.mainCaption);
    for (size_t b = 0; b < buttons_.size(); ++b) {
        const bool enabled = b == 0 ? view.mainButtonEnabled : view.sideButtonsEnabled;
        for (wingui::Control* part :
             {static_cast<wingui::Control*>(buttons_[b].normal), static_cast<wingui::Control*>(buttons_[b].highlighted),
              static_cast<wingui::Control*>(buttons_[b].caption)})
            part->SetEnabled(enabled);
        // A greyed button is not lit, even under the pointer that pressed it.
        if (!enabled) skin::RestoreButtons({buttons_[b]});
    }
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategoryRow& row = view.rows[k];
        CategoryCaptions[k].SetEnabled(row.enabled);
        CountLabels[k].SetEnabled(row.enabled);
        DetailLinks[k].SetEnabled(row.linkEnabled);
        const wingui::ColorRef colour = row.green ? kCleanedGreen : wingui::kBlack;
        if (CountLabels[k].Font.Color != colour) {
            CountLabels[k].Font.Color = colour;
            InvalidateArea(CountLabels[k].BoundsRect());
        }
        CountLabels[k].SetCaption(row.countText);
    }
    for (int d = 0; d < 5; ++d) {
        UnlitDots[d].SetVisible(view.unlitDotShown[d]);
        LitDots[d].SetVisible(view.litDotShown[d]);
    }
    autoActionTimer_.SetEnabled(view.autoActionTimerEnabled);
    dotsTimer_.SetEnabled(view.dotsTimerEnabled);
}

std::optional<int> CleanerWindow::CommitRegistry() {
    const RegCommitResult result = engine_.CommitRegistry();
    switch (result.Status) {
    case RegCommitStatus::Imported:
        return result.Removed;
    case RegCommitStatus::NothingLeft:
        return 0;
    case RegCommitStatus::ScriptNotWritten:
    case RegCommitStatus::BackupNotWritten:
    case RegCommitStatus::ScriptChanged:
        ShowMessageWindow(result.Message);
        return std::nullopt;
    case RegCommitStatus::NothingFound:
    default:
        return std::nullopt;
    }
}

void CleanerWindow::RemovalEnded(bool partOfShutdown) {
    const std::wstring log = engine_.WriteLog(partOfShutdown ? L"Shutdown" : L"the cleaner window");
    // The computer powers off next: no notice then.
    if (partOfShutdown || !OnCleaned) return;
    const RemovalReport& report = engine_.Report();
    OnCleaned(BalloonText(report.RemovedCount(), report.BytesFreed()), log);
}

void CleanerWindow::ReportOtherCopyCleaning() { ShowMessageWindow(kOtherCopyCleaningText); }

bool CleanerWindow::ConfirmCancel() {
    // Only Yes cancels: Esc, which Windows ignores in a Yes/No box, gives
    // neither answer under Wine and must not stop a removal.
    return MessageBoxW(Handle(), L"Cancel operation?", L"Confirmation", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
