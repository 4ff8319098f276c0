#include "ui/ItemListWindow.h"

#include <algorithm>
#include <utility>

#include "cleaning/CleaningLog.h"
#include "resources/Art.h"
#include "settings/KeepListStore.h"
#include "settings/Settings.h"
#include "ui/KeepListLines.h"
#include "ui/MessageWindow.h"
#include "win32/FileSystem.h"
#include "base/ExternalNames.h"

namespace {

constexpr int kInfoListTop = 32;
// The skin's title band and the strip behind the button stay as drawn.
constexpr skin::FixedEdges kSkinEdges{kInfoListTop, 60, skin::kFrameWidth};
// How near an edge the pointer sizes the window.
constexpr int kSizingGrip = 6;

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcWork;
    return area;
}

// The folder of a full path: all before its last backslash.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

}  // namespace

// Short names expanded as the stored keep list expands them.
KeepCalls SystemKeepCalls() { return {&AddKeepEntry, &LongPathName}; }

DetailsSizeStore SystemDetailsSizeStore() { return {&ReadDetailsWindowValue, &SaveDetailsWindowValue}; }

ItemListWindow::ItemListWindow(ItemListSource& items, KeepCalls keep, std::vector<std::wstring> cleanedPlaces,
                               DetailsSizeStore sizeStore)
    : OneButtonWindow({kInfoListTop, std::nullopt}),
      items_(items),
      order_(items.ShownOrder()),
      keep_(std::move(keep)),
      cleanedPlaces_(std::move(cleanedPlaces)),
      sizeStore_(std::move(sizeStore)) {
    CreateSkinned(external::kItemListWindowClass, L"Details", ART_SKIN_DETAILS);
    // A sizing frame, which the window draws none of (WM_NCCALCSIZE), so that
    // the system sizes and maximises it.
    SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    AddActionLabel(16, L"Details");
    // The sizes' column is sized by a text wider than any size text
    // ("1023 bytes", "1023.9 MB").
    // The list's text follows the screen's setting, as the tick boxes, the
    // scroll bars and the tips the system draws in it do.
    list_.Create(Handle(), 14, kInfoListTop, 470, 505, FontFor(SkinFont(wingui::ScaledToScreen(11), false)), *this,
                 items_.Values() ? std::wstring() : L"1023.9 bytes");
    AddPictureButton(closeButton_, 190, 562, L"Close");

    BindCloseButtonAndCutOutline();
    // The list is where the focus starts, as it holds what the window is for.
    SetStopsBeforeButton({WindowStop(list_.Handle(), wingui::AccessibleRole::List, L"Details")}, true);
    laidOut_ = true;
    RestoreSize();
}

ItemListWindow::~ItemListWindow() {
    if (sizeStore_.save && !(size_ == keptSize_)) sizeStore_.save(DetailsSizeText(size_));
    DestroyHandle();
}

void ItemListWindow::RestoreSize() {
    RECT window{};
    GetWindowRect(Handle(), &window);
    size_ = {window.right - window.left, window.bottom - window.top, false};
    keptSize_ = size_;
    const std::optional<DetailsSize> kept =
        sizeStore_.read ? ReadDetailsSize(sizeStore_.read()) : std::optional<DetailsSize>();
    if (!kept) return;  // as drawn, where it was made
    const RECT area = WorkAreaOf(Handle());
    const DetailsSize fitted = FitDetailsSize(*kept, area.right - area.left, area.bottom - area.top);
    // Fitted to this screen, the size is written back only once the user changes it.
    keptSize_ = fitted;
    SetWindowPos(Handle(), nullptr, area.left + (area.right - area.left - fitted.width) / 2,
                 area.top + (area.bottom - area.top - fitted.height) / 2, fitted.width, fitted.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    size_ = fitted;
}

void ItemListWindow::Layout(int width, int height) {
    StretchSkinTo(width, height, kSkinEdges);
    list_.Move(14, kInfoListTop, width - 30, height - kInfoListTop - 63);
    const int left = (width - 120) / 2, top = height - 38;
    closeButton_.normal.SetBounds(left, top, 116, 26);
    closeButton_.highlighted.SetBounds(left, top, 116, 26);
    closeButton_.caption.SetBounds(left + 13 - 8, top + 5, 90 + 2 * 8, 14);
    InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT ItemListWindow::OnNcHitTest(wingui::Point screen) {
    RECT window{};
    if (!IsZoomed(Handle()) && GetWindowRect(Handle(), &window)) {
        const bool left = screen.X < window.left + kSizingGrip, right = screen.X >= window.right - kSizingGrip;
        const bool top = screen.Y < window.top + kSizingGrip, bottom = screen.Y >= window.bottom - kSizingGrip;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    return OneButtonWindow::OnNcHitTest(screen);
}

LRESULT ItemListWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCALCSIZE:
        return 0;  // the whole window is its client area, however it is sized
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = {kDetailsMinWidth, kDetailsMinHeight};
        // Maximised it fills the work area of its screen, not the screen.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (Handle() && GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor)) {
            limits.ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left,
                                    monitor.rcWork.top - monitor.rcMonitor.top};
            limits.ptMaxSize = {monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
        }
        return 0;
    }
    case WM_SIZE:
        if (laidOut_ && wParam != SIZE_MINIMIZED) {
            const int width = LOWORD(lParam), height = HIWORD(lParam);
            size_.maximised = wParam == SIZE_MAXIMIZED;
            if (!size_.maximised) {
                size_.width = width;
                size_.height = height;
            }
            Layout(width, height);
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION) {
            ShowWindow(Handle(), IsZoomed(Handle()) ? SW_RESTORE : SW_MAXIMIZE);
            return 0;
        }
        break;
    default:
        break;
    }
    return OneButtonWindow::OnMessage(msg, wParam, lParam);
}

void ItemListWindow::NameCategory(const std::wstring& caption) {
    const std::wstring title = L"Details - " + caption;
    SetWindowTextW(Handle(), title.c_str());
    actionLabel_.SetCaption(title);
}

void ItemListWindow::Note(int line, std::wstring& text) const {
    const int index = ItemOn(line);
    if (items_.Ticks().Kept(index)) {
        text = L"kept";
        return;
    }
    const std::optional<std::uint64_t> size = items_.Size(index);
    text = size ? ShortSizeText(*size) : std::wstring();
}

wingui::PopupMenu ItemListWindow::MenuFor(int line) {
    wingui::PopupMenu menu;
    if (line < 0 || line >= Count()) return menu;
    const int item = ItemOn(line);
    if (items_.Values()) {
        menu.Add(L"Always keep this value", [this, item] { AlwaysKeep(item, KeepKind::Value); });
    } else {
        menu.Add(L"Always keep this file", [this, item] { AlwaysKeep(item, KeepKind::File); });
        if (const std::optional<std::wstring> folder =
                FolderToOfferKeeping(items_.KeepName(item), cleanedPlaces_, keep_.expand))
            menu.Add(KeepFolderMenuText(*folder), [this, item] { AlwaysKeep(item, KeepKind::Folder); });
    }
    return menu;
}

void ItemListWindow::AlwaysKeep(int item, KeepKind kind) {
    const std::wstring name = items_.KeepName(item);
    KeepEntry entry{kind, kind == KeepKind::Folder ? FolderOf(name) : name};
    if (!keep_.add || !keep_.add(entry)) {
        ShowMessageWindow(L"The keep list could not be saved.");
        return;
    }
    // What the entry keeps, no removal of this analysis may take either.
    const KeepList kept({std::move(entry)}, keep_.expand);
    ItemTicks& ticks = items_.Ticks();
    // The lines of one folder follow each other: its long form is asked for
    // once per run of them, not once per line.
    std::wstring folder;
    KeptInFolder inFolder;
    for (int i = 0; i < items_.Count(); ++i) {
        // Unticked ones too: no later tick may bring a kept item back.
        const std::wstring item = items_.KeepName(i);
        bool keeps = false;
        if (items_.Values()) {
            keeps = kept.KeepsValue(item);
        } else if (const size_t cut = item.find_last_of(L"\\/"); cut != std::wstring::npos) {
            if (i == 0 || item.compare(0, cut + 1, folder) != 0 || folder.size() != cut + 1) {
                folder = item.substr(0, cut + 1);
                inFolder = kept.ForFolder(folder);
            }
            keeps = inFolder.Keeps(std::wstring_view(item).substr(cut + 1));
        }
        if (keeps) ticks.Keep(i);
    }
    list_.Redraw();
}

bool ItemListWindow::DialogKey(WPARAM key, bool repeat) {
    if (key == VK_SPACE && list_.Handle() && GetFocus() == list_.Handle()) {
        // A held Space flips once.
        if (!repeat) list_.ToggleSelected();
        return true;
    }
    return OneButtonWindow::DialogKey(key, repeat);
}

bool ItemListWindow::OnNotify(const NMHDR& header, LRESULT& result) { return list_.Notify(header, result); }

bool ItemListWindow::OnContextMenu(HWND over, std::optional<wingui::Point> screen) {
    if (!list_.Handle() || over != list_.Handle()) return false;
    int line = -1;
    POINT at{};
    if (screen) {
        at = {screen->X, screen->Y};
        line = list_.LineAt(at);
    } else {
        line = list_.FocusedLine();
        const std::vector<int> selected = list_.Selected();
        if ((line < 0 || std::find(selected.begin(), selected.end(), line) == selected.end()) && !selected.empty())
            line = selected.front();
        if (line >= 0) at = list_.BelowLine(line);
    }
    if (line >= 0) MenuFor(line).Popup(Handle(), at);
    return true;
}
