/*
 * Builds the cleaner window and ties it to two members that do the work: passes_ receives the
 * timer ticks, the button clicks and the showing of the window, while engine_ does the scanning,
 * the removal and the log. What the user sees flows the other way, from passes_.View through
 * Render into labels, dots, buttons and timers. The lists of found items are shared with the
 * engine's side and must exist from CreateForm until DestroyForm. Close, Esc and WM_CLOSE merely
 * hide the window, and only while passes_.CanHide() agrees.
 */
#include "ui/Unit2a.h"

#include "engine/CleanerState.h"
#include "engine/CleaningLog.h"
#include "engine/FileTests.h"
#include "engine/Unit0.h"
#include "resources/Art.h"
#include "settings/RegUnit.h"
#include "ui/CategoryInfo.h"
#include "ui/PowerOff.h"
#include "ui/Unit2b.h"
#include "ui/Unit4b.h"
#include "ui/Unit5a.h"
#include "ui/vcl/Application.h"

// Set by the constructor to the newest window, and null again once that window is destroyed.
TForm2a* Form2a = nullptr;

namespace {

constexpr int kRowTop = 64;
constexpr int kRowHeight = 24;
constexpr vcl::TColor kCleanedGreen = vcl::RGBColor(0, 128, 0);
// The last link paints its own background, in the window colour.
constexpr vcl::TColor kLinkBackground = vcl::RGBColor(236, 233, 216);

// Categories count from 1, so category 1 sits at 64 and category 7 at 64 + 24 * 6 = 208.
int RowTop(int category) { return kRowTop + kRowHeight * (category - 1); }

// The lines of the item list: the description lines of category 7, the full
// paths of a file category (built only now).
vcl::TStringList ItemLinesOf(int category) {
    // Returned by value, so the caller gets its own copy. The pointer is not tested: this must not
    // run after DestroyForm has reset the list.
    if (category == 7) return *FoundRegValues;
    vcl::TStringList lines;
    FoundListOf(category)->ForEach([&](const std::wstring& path, uint64_t) { lines.Add(path); });
    return lines;
}

}  // namespace

// The window and its skin come first, since the skin lies beneath the controls added next. The
// drag band is 32 pixels high and, without an x limit, spans the full width.
TForm2a::TForm2a() : TSkinForm({32, std::nullopt}) {
    Form2a = this;
    CreateSkinned(L"TForm2a", L"Vesperlock", ART_SKIN_CLEANER);
    BuildControls();
    BindButtons();
    // Only the intervals and handlers are set here; Render starts and stops both timers as the
    // view asks.
    Timer1.SetInterval(1000);
    Timer1.OnTimer = [this] { TimerEvent(); };
    Timer2.SetInterval(500);
    Timer2.OnTimer = [this] { Timer2Event(); };
    CreateForm();
}

TForm2a::~TForm2a() {
    DestroyForm();
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    // Done here rather than left to a base destructor, where virtual calls would no longer reach
    // this class's overrides.
    DestroyHandle();
    // A window constructed later may have taken over the pointer, which must then be left alone.
    if (Form2a == this) Form2a = nullptr;
}

void TForm2a::BuildControls() {
    AddActionLabel(16, L"Vesperlock");
    InfoLabel.SetBounds(144, 32, 0, 0);
    InfoLabel.Font = SkinFont(11, false, vcl::clWindowText);
    InfoLabel.SetAutoSize(true);
    InfoLabel.SetCaption(L" These items will be deleted after rebooting:");
    AddControl(InfoLabel);
    for (int k = 1; k <= kCategoryCount; ++k) BuildRow(k);
    // Five dots, 32 pixels apart from x 192 to x 320. The lit and unlit pictures of a dot share
    // one place, and both stay hidden until Render shows one.
    for (int d = 0; d < 5; ++d) {
        for (auto* dot : {&ImageA[d], &ImageB[d]}) {
            dot->SetBounds(192 + 32 * d, 240, 12, 12);
            dot->SetVisible(false);
        }
        ImageA[d].SetPicture(vcl::TBitmap::FromResource(ART_DOT_OFF));
        ImageB[d].SetPicture(vcl::TBitmap::FromResource(ART_DOT_ON));
        AddControl(ImageA[d]);
        AddControl(ImageB[d]);
    }
    AddPictureButton(Button1A, Button1B, Button1Label, 48, 282, L"Analyze");
    AddPictureButton(Button2A, Button2B, Button2Label, 192, 282, L"Shutdown");
    AddPictureButton(Button3A, Button3B, Button3Label, 328, 282, L"Close");
}

void TForm2a::BuildRow(int k) {
    vcl::TLabel& caption = LabelA[k - 1];
    caption.SetBounds(40, RowTop(k), 0, 0);
    caption.Font = SkinFont(11, true, vcl::clWindowText);
    caption.SetAutoSize(true);
    caption.SetCaption(categories::Caption(k));

    vcl::TLabel& count = LabelB[k - 1];
    // A fixed width instead of auto-size keeps the count centred in the same column however long
    // its text becomes.
    count.SetBounds(208, RowTop(k), 145, 14);
    count.Font = SkinFont(11, true);
    count.Alignment = vcl::TAlignment::Center;
    count.SetCaption(L"0 items found");

    vcl::TLabel& link = LabelC[k - 1];
    link.SetBounds(400, RowTop(k), 0, 0);
    link.Font = SkinFont(11, false, vcl::clWindowText);
    link.Font.Underline = true;
    link.Cursor = vcl::TCursor::HandPoint;
    if (k == 7) {
        link.Transparent = false;
        link.Color = kLinkBackground;
    }
    link.SetAutoSize(true);
    link.SetCaption(L"Details");
    link.OnClick = [this](vcl::TControl& sender) { DetailLabelClick(sender); };

    AddControl(caption);
    AddControl(count);
    AddControl(link);
}

void TForm2a::BindButtons() {
    // The order matters: Render treats index 0 as the main button and the later ones as side
    // buttons. The entries point at members of this object.
    buttons_ = {{&Button1A, &Button1B, &Button1Label},
                {&Button2A, &Button2B, &Button2Label},
                {&Button3A, &Button3B, &Button3Label}};
    const std::array<vcl::TNotifyEvent, 3> clicks = {
        [this](vcl::TControl& s) { Button1Click(s); },
        [this](vcl::TControl& s) { Button2Click(s); },
        [this](vcl::TControl& s) { Button3Click(s); },
    };
    for (size_t i = 0; i < buttons_.size(); ++i)
        skin::BindPictureButton(buttons_[i], clicks[i],
                                [this, i](vcl::TControl&, int, int) { skin::HoverButton(buttons_, i); });
    WndImage.OnMouseMove = [this](vcl::TControl&, int, int) { skin::RestoreButtons(buttons_); };
    // A pointer that leaves the window straight from a button never crosses the background, so the
    // button would stay lit without this handler.
    OnMouseLeave = [this] { skin::RestoreButtons(buttons_); };
}

void TForm2a::CreateForm() {
    CutOutline();
    CreateFoundLists();
    FixedDrives = DiscoverFixedDrives();
}

// Afterwards the lists are null, so neither a timer tick nor a link click may reach them; the
// destructor stops the timers next.
void TForm2a::DestroyForm() {
    DeleteLeftoverRegScript();
    for (auto* list : {&FoundTemp, &FoundIE, &FoundFirefox, &FoundChrome, &FoundEdge, &FoundRecent}) list->reset();
    for (auto* list : {&FoundRegValues, &RegScript}) list->reset();
}

bool TForm2a::Visible() const { return Handle() && IsWindowVisible(Handle()); }

// The window is placed before it becomes visible, so it does not jump. When the handling is not
// allowed, it reappears where it was.
void TForm2a::Show() {
    if (CleanerPasses::ShowHandlingAllowed()) ShowForm();
    ShowWindow(Handle(), SW_SHOW);
}

void TForm2a::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm2a::ShowForm() {
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // Lower right, just above the taskbar: the maximized size slightly
    // exceeds the work area. Where the taskbar is taller or elsewhere, that
    // place can cover it or leave the buttons off screen, so the window is
    // then moved into the work area of its monitor.
    const int left = GetSystemMetrics(SM_CXMAXIMIZED) - width - 12;
    // For example, a maximized size of 1936 by 1056 and a window of 480 by 320 give left 1444 and
    // top 704.
    const int top = GetSystemMetrics(SM_CYMAXIMIZED) - height - 32;
    const RECT wanted{left, top, left + width, top + height};
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in; on failure the wanted place is used
    // unchanged.
    monitor.cbSize = sizeof(monitor);
    skin::Rect place{left, top, left + width, top + height};
    if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor))
        place = skin::FitInside(place, {monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right,
                                        monitor.rcWork.bottom});
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Going topmost and straight back lifts the window above other ordinary windows without
    // pinning it there.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    InvalidateRect(Handle(), nullptr, FALSE);
    passes_.ShowForm();
}

void TForm2a::TimerEvent() {
    // Makes each tick a one-shot. Work begun by the tick may handle messages through Pump, and a
    // timer still running could then enter it a second time. Render switches the timer on again
    // when the view asks.
    Timer1.SetEnabled(false);
    passes_.TimerEvent();
}

void TForm2a::Timer2Event() { passes_.Timer2Event(); }

void TForm2a::Button1Click(vcl::TControl&) { passes_.Button1Click(); }

void TForm2a::Button2Click(vcl::TControl&) { passes_.Button2Click(); }

void TForm2a::Button3Click(vcl::TControl&) {
    if (passes_.CanHide()) Hide();
}

void TForm2a::DetailLabelClick(vcl::TControl& sender) {
    // Links can be clicked in the middle of a pass, because Pump delivers messages; the lists may
    // be changing then.
    if (Working) return;
    int category = 0;
    for (int k = 1; k <= kCategoryCount; ++k)
        if (&sender == &LabelC[k - 1]) category = k;
    // A sender that is no link leaves 0, which would index before the start of LabelA.
    if (category == 0) return;
    // An odd PassCounter explains the category; an even one lists what was found in it, or says
    // that there is nothing.
    if (PassCounter % 2 != 0) {
        ShowCategoryInfo(category, LabelA[category - 1].Caption());
        return;
    }
    if (FoundCountOf(category) == 0)
        ShowMessageWindow(L"You have nothing to view");
    else
        ShowItemList(ItemLinesOf(category));
}

LRESULT TForm2a::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        // A close request hides the window, but never during a pass.
        if (passes_.CanHide()) Hide();
        // The message is not passed on, because the default handling of WM_CLOSE would destroy the
        // window.
        return 0;
    }
    return TSkinForm::WndProc(msg, wParam, lParam);
}

// Enter and Esc take the same path as clicks on the first and third buttons, so the same
// conditions apply. True tells the caller that the key was used.
bool TForm2a::DialogKey(WPARAM key) {
    if (key == VK_RETURN) Button1Click(Button1A);
    else if (key == VK_ESCAPE) Button3Click(Button3A);
    else return false;
    return true;
}

void TForm2a::Render() {
    const CleanerView& view = passes_.View;
    Button1Label.SetCaption(view.mainCaption);
    // Starts at 1: the main button is never disabled here, only its caption follows the view.
    for (size_t b = 1; b < buttons_.size(); ++b)
        for (vcl::TControl* part :
             {static_cast<vcl::TControl*>(buttons_[b].normal), static_cast<vcl::TControl*>(buttons_[b].highlighted),
              static_cast<vcl::TControl*>(buttons_[b].caption)})
            part->SetEnabled(view.sideButtonsEnabled);
    for (int k = 0; k < kCategoryCount; ++k) {
        const CategoryRow& row = view.rows[k];
        LabelA[k].SetEnabled(row.enabled);
        LabelB[k].SetEnabled(row.enabled);
        LabelC[k].SetEnabled(row.linkEnabled);
        const vcl::TColor colour = row.green ? kCleanedGreen : vcl::clBlack;
        // The colour is written straight into the font, so the repaint is requested by hand, and
        // only on a change, since Render may run often.
        if (LabelB[k].Font.Color != colour) {
            LabelB[k].Font.Color = colour;
            InvalidateArea(LabelB[k].BoundsRect());
        }
        LabelB[k].SetCaption(row.countText);
    }
    for (int d = 0; d < 5; ++d) {
        ImageA[d].SetVisible(view.unlitDotShown[d]);
        ImageB[d].SetVisible(view.litDotShown[d]);
    }
    // This is also what rearms Timer1 after TimerEvent has switched it off.
    Timer1.SetEnabled(view.timer1Enabled);
    Timer2.SetEnabled(view.timer2Enabled);
}

std::wstring TForm2a::ReloadMask() {
    // Refreshes ItemsToDelete first, whereas CurrentMask returns the value already in memory.
    LoadItemsToDelete();
    return ItemsToDelete;
}

std::wstring TForm2a::CurrentMask() { return ItemsToDelete; }

void TForm2a::ClearFoundLists() { engine_.ClearFoundLists(); }

void TForm2a::ScanCategory(int category) { engine_.ScanCategory(category); }

void TForm2a::ScanRegistry() { engine_.ScanRegistry(); }

int TForm2a::FoundCount(int category) { return engine_.FoundCount(category); }

int TForm2a::RemoveCategory(int category) { return engine_.RemoveCategory(category); }

// Zero and no value differ: 0 means that nothing was left to remove, no value that the commit gave
// no count. The three failures with a message hold the caller here until the user closes the
// message window.
std::optional<int> TForm2a::CommitRegistry() {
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

void TForm2a::RemovalEnded(bool partOfShutdown) {
    // The log is written in both cases and before the notice, which passes its text on.
    const std::wstring log = engine_.WriteLog(partOfShutdown ? L"Shutdown" : L"the cleaner window");
    // The computer powers off next: no notice then.
    if (partOfShutdown || !OnCleaned) return;
    const RemovalReport& report = engine_.Report();
    OnCleaned(BalloonText(report.RemovedCount(), report.BytesFreed()), log);
}

// Lets the window repaint and react during long work. Handlers can therefore run nested inside a
// pass, which is why they test Working or CanHide first.
void TForm2a::Pump() { vcl::Application.ProcessMessages(); }

bool TForm2a::ConfirmCancel() {
    // Only Yes cancels: Esc, which Windows ignores in a Yes/No box, gives
    // neither answer under Wine and must not stop a removal.
    return MessageBoxW(Handle(), L"Cancel operation?", L"Confirmation", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Without the leading colons the name would find this method itself and recurse without end.
void TForm2a::PowerOff() { ::PowerOff(); }
