#include "ui/CleanerWindow.h"

#include "cleaning/CleaningLog.h"
#include "cleaning/locations/SystemLocations.h"
#include "resources/Art.h"
#include "win32/FileSystem.h"
#include "win32/PowerOff.h"
#include "cleaning/Categories.h"
#include "ui/ItemListSource.h"
#include "ui/ItemListWindow.h"
#include "ui/KeepListLines.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/CategoryRows.h"
#include "ui/MessageWindow.h"
#include "wingui/MessageLoop.h"
#include "base/ExternalNames.h"
#include "cleaning/registry/RegFiles.h"

namespace {

constexpr wingui::ColorRef kCleanedGreen = wingui::RGBColor(0, 128, 0);
// The last link paints its own background, in the window colour.
constexpr wingui::ColorRef kLinkBackground = wingui::RGBColor(236, 233, 216);

using category_rows::CleanerRowTop;

// The focus stops: the categories' links, then the main button, Shutdown, Close.
constexpr int kMainButtonStop = kCategoryCount;

// The program's one message loop keeps the windows alive during a pass.
void ProcessAppMessages() { wingui::Application.ProcessMessages(); }

std::string Indexed(const char* name, int index) { return std::string(name) + "[" + std::to_string(index) + "]"; }

}  // namespace

CleanerWindow::CleanerWindow(const Locations& startUp, Settings& settings, LocationSource discover)
    : SkinnedWindow({32, std::nullopt}),
      settings_(settings),
      engine_(startUp, std::move(discover), &ProcessAppMessages) {
    CreateSkinned(external::kCleanerWindowClass, L"Vesperlock", ART_SKIN_CLEANER);
    BuildControls();
    BindButtons();
    SetStops();
    autoActionTimer_.SetInterval(1000);
    autoActionTimer_.OnTimer = [this] { OnAutoActionTimer(); };
    dotsTimer_.SetInterval(500);
    dotsTimer_.OnTimer = [this] { OnDotsTimer(); };
    CutOutline();
}

CleanerWindow::~CleanerWindow() {
    DeleteLeftoverRegScript(engine_.Where());
    autoActionTimer_.SetEnabled(false);
    dotsTimer_.SetEnabled(false);
    DestroyHandle();
}

void CleanerWindow::BuildControls() {
    AddActionLabel(16, L"Vesperlock");
    infoLabel_.SetBounds(144, 32, 0, 0);
    infoLabel_.Font = SkinFont(11, false, wingui::kWindowTextColor);
    infoLabel_.SetAutoSize(true);
    infoLabel_.SetCaption(kRemovableNowHeader);
    AddControl(infoLabel_);
    for (int k = 1; k <= kCategoryCount; ++k) BuildRow(k);
    for (int d = 0; d < 5; ++d) {
        for (auto* dot : {&unlitDots_[d], &litDots_[d]}) {
            dot->SetBounds(192 + 32 * d, 240, 12, 12);
            dot->SetVisible(false);
        }
        unlitDots_[d].SetPicture(wingui::Bitmap::FromResource(ART_DOT_OFF));
        litDots_[d].SetPicture(wingui::Bitmap::FromResource(ART_DOT_ON));
        AddControl(unlitDots_[d]);
        AddControl(litDots_[d]);
    }
    AddPictureButton(actionButton_, 48, 282, L"Analyze");
    AddPictureButton(shutdownButton_, 192, 282, L"Shutdown");
    AddPictureButton(closeButton_, 328, 282, L"Close");
}

void CleanerWindow::BuildRow(int k) {
    wingui::Label& caption = categoryCaptions_[k - 1];
    caption.SetBounds(40, CleanerRowTop(k), 0, 0);
    caption.Font = SkinFont(11, true, wingui::kWindowTextColor);
    caption.SetAutoSize(true);
    caption.SetCaption(categories::Caption(k));

    wingui::Label& count = countLabels_[k - 1];
    // Wide enough for a million files with their size ("1,234,567 items
    // cleaned (1024 GB)") in a face as wide as DejaVu Sans: from where the
    // longest caption ends in it (x 208) to just before the link.
    count.SetBounds(208, CleanerRowTop(k), category_rows::kCleanerLinkLeft - 4 - 208, 14);
    count.Font = SkinFont(11, true);
    count.Alignment = wingui::TextAlign::Center;
    count.SetCaption(kNotAnalyzedText);

    wingui::Label& link = detailLinks_[k - 1];
    link.SetBounds(category_rows::kCleanerLinkLeft, CleanerRowTop(k), 0, 0);
    link.Font = SkinFont(11, false, wingui::kWindowTextColor);
    link.Font.Underline = true;
    link.Cursor = wingui::CursorShape::Hand;
    if (k == kCategoryCount) {
        link.Transparent = false;
        link.Color = kLinkBackground;
    }
    link.SetAutoSize(true);
    link.SetCaption(L"Details");
    link.OnClick = [this, k](wingui::Control&) { OnDetailsLink(k); };

    AddControl(caption);
    AddControl(count);
    AddControl(link);
}

void CleanerWindow::BindButtons() {
    SkinnedWindow::BindButtons({actionButton_.Parts(), shutdownButton_.Parts(), closeButton_.Parts()},
                               {[this](wingui::Control&) { OnActionButton(); },
                                [this](wingui::Control&) { OnShutdownButton(); },
                                [this](wingui::Control&) { OnCloseButton(); }});
}

void CleanerWindow::SetStops() {
    // Reading order: the links from the top, then the buttons from the
    // left. The focus starts on the main button.
    std::vector<wingui::FocusStop> stops;
    for (int k = 1; k <= kCategoryCount; ++k) stops.push_back(LinkStop(detailLinks_[k - 1], categories::Caption(k)));
    for (skin::ButtonControls* button : {&actionButton_, &shutdownButton_, &closeButton_})
        stops.push_back(ButtonStop(*button));
    SetFocusStops(std::move(stops), kMainButtonStop);
}

bool CleanerWindow::Visible() const { return Handle() && IsWindowVisible(Handle()); }

void CleanerWindow::Show() {
    if (!run_.Working()) {
        PlaceInCorner();
        settings_.LoadMask();
        model_.Shown(settings_.Mask);
    }
    ShowWindow(Handle(), SW_SHOW);
}

void CleanerWindow::Hide() {
    // Closed within the second after "Clean" or "Shutdown" (Esc, say), the
    // window calls off its automatic action rather than run it unseen.
    model_.View.autoActionTimerEnabled = false;
    autoActionTimer_.SetEnabled(false);
    if (openDetails_) openDetails_->Close();
    ShowWindow(Handle(), SW_HIDE);
}

void CleanerWindow::PlaceInCorner() {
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
}

void CleanerWindow::OnAutoActionTimer() {
    autoActionTimer_.SetEnabled(false);
    model_.RunAutoAction(run_);
}

void CleanerWindow::OnDotsTimer() {
    engine_.Pass().PumpNow();
    model_.OnDotsTimer();
}

void CleanerWindow::OnActionButton() {
    // A greyed Remove takes no Enter either.
    if (model_.View.mainButtonEnabled) model_.PressMainButton(run_);
}

void CleanerWindow::OnShutdownButton() {
    if (!run_.Working()) PowerOff();
}

void CleanerWindow::OnCloseButton() {
    if (!run_.Working()) Hide();
}

void CleanerWindow::OnDetailsLink(int category) {
    if (run_.Working()) return;
    if (model_.AnalysisIsNext()) {
        ShowCategoryInfo(category, categoryCaptions_[category - 1].Caption(), engine_.Where());
        return;
    }
    if (engine_.FoundCount(category) == 0)
        ShowMessageWindow(L"You have nothing to view");
    else if (ShowDetails(category))
        model_.SelectionChanged(category, engine_.SelectionOf(category));
}

bool CleanerWindow::ShowDetails(int category) {
    ItemTicks& ticks = engine_.TicksOf(category);
    std::unique_ptr<ItemListSource> items;
    if (category == kRegistryCategory)
        items = std::make_unique<StaleValuesSource>(engine_.Found().Registry, ticks);
    else if (const FoundFiles* files = engine_.Found().FilesOf(category))
        items = std::make_unique<FoundFilesSource>(*files, ticks);
    else
        return false;
    // The list reads the engine's found items while it shows: it closes when
    // this window hides, before a new analysis can change them.
    auto details = std::make_unique<ItemListWindow>(*items, SystemKeepCalls(), CleanedPlaces(engine_.Where()));
    details->NameCategory(categories::Caption(category));
    openDetails_ = details.get();
    details->ShowModal();
    openDetails_ = nullptr;
    // Gone before the items it reads; no handler of its is running now.
    details.reset();
    return ticks.Changed();
}

void CleanerWindow::OnClose() {
    // A close request hides the window, but never during a pass.
    if (!run_.Working()) Hide();
}

bool CleanerWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_RETURN && key != VK_ESCAPE) return SkinnedWindow::DialogKey(key, repeat);
    if (repeat) return true;
    if (key == VK_ESCAPE) {
        OnCloseButton();
        return true;
    }
    // Enter presses the focused button or link, as in the system's dialogs:
    // Close or a "Details" link reached by Tab must never start a removal.
    // During a pass the other controls are greyed and Enter offers to stop.
    const int focused = Focus().Focused();
    if (focused < 0 || focused == kMainButtonStop || run_.Working())
        OnActionButton();
    else
        PressFocused();
    return true;
}

void CleanerWindow::Render() {
    const CleanerView& view = model_.View;
    infoLabel_.SetCaption(view.header);
    actionButton_.caption.SetCaption(view.mainCaption);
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
        categoryCaptions_[k].SetEnabled(row.enabled);
        countLabels_[k].SetEnabled(row.enabled);
        detailLinks_[k].SetEnabled(row.linkEnabled);
        const wingui::ColorRef colour = row.green ? kCleanedGreen : wingui::kBlack;
        if (countLabels_[k].Font.Color != colour) {
            countLabels_[k].Font.Color = colour;
            InvalidateArea(countLabels_[k].BoundsRect());
        }
        countLabels_[k].SetCaption(row.countText);
    }
    for (int d = 0; d < 5; ++d) {
        unlitDots_[d].SetVisible(view.unlitDotShown[d]);
        litDots_[d].SetVisible(view.litDotShown[d]);
    }
    autoActionTimer_.SetEnabled(view.autoActionTimerEnabled);
    dotsTimer_.SetEnabled(view.dotsTimerEnabled);
}

SkinnedWindow::NamedLabels CleanerWindow::Labels() {
    NamedLabels labels = {
        {"ActionLabel", &actionLabel_},
        {"InfoLabel", &infoLabel_},
        {"ActionButton", &actionButton_.caption},
        {"ShutdownButton", &shutdownButton_.caption},
        {"CloseButton", &closeButton_.caption},
    };
    for (int k = 1; k <= kCategoryCount; ++k) {
        labels.emplace_back(Indexed("CategoryCaptions", k - 1), &categoryCaptions_[k - 1]);
        labels.emplace_back(Indexed("CountLabels", k - 1), &countLabels_[k - 1]);
        labels.emplace_back(Indexed("DetailLinks", k - 1), &detailLinks_[k - 1]);
    }
    return labels;
}

bool CleanerWindow::ConfirmCancel() {
    // Only Yes cancels: Esc, which Windows ignores in a Yes/No box, gives
    // neither answer under Wine and must not stop a removal.
    return MessageBoxW(Handle(), L"Cancel operation?", L"Confirmation", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CleanerWindow::TellError(const std::wstring& message) { ShowMessageWindow(message); }

void CleanerWindow::TellOtherCopyCleaning() { ShowMessageWindow(kOtherCopyCleaningText); }

void CleanerWindow::RemovalEnded(const RemovalReport& report, const std::wstring& logPath, bool partOfShutdown) {
    // The computer powers off next: no notice then.
    if (partOfShutdown || !OnCleaned) return;
    OnCleaned(BalloonText(report.RemovedCount(), report.BytesFreed()), logPath);
}

void CleanerWindow::PowerOff() { ::PowerOff(); }
