/*
 * Paints lightweight controls that have no window of their own, passes them the mouse, and gives
 * them a keyboard focus that screen readers can follow. Painting goes to an off-screen bitmap and
 * then to the window; measuring and drawing labels share one set of text flags and one font cache.
 * The focus lives in a list of stops, each a windowless control or a real child window, and the
 * system's own focus is read back into that list before a key or a screen reader uses it. A screen
 * reader's press is posted as a message stamped with the list's generation, so it is dropped if
 * the list is replaced meanwhile.
 */
#include "wingui/WindowlessHost.h"

#include <algorithm>

namespace wingui {

void WindowlessHost::InvalidateArea(const Rect& area) {
    // Without a window there is nothing to repaint, and InvalidateRect given a null handle would
    // redraw every window on the desktop.
    if (!Handle()) return;
    RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    InvalidateRect(Handle(), &rect, FALSE);
}

// The colour is not part of the key, so styles that differ only in colour share one font; colour
// is set on the context when drawing. The map keeps the handle and callers only borrow it, so they
// must not delete it.
HFONT WindowlessHost::FontFor(const FontStyle& font) {
    FontKey key{font.Name, font.Height, font.Bold, font.Italic, font.Underline};
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.emplace(key, CreateFontFor(font)).first;
    return it->second.get();
}

namespace {

// A screen reader's press, carried out after its call has returned: a press
// may run a whole pass or open a modal window, which must not hold the
// reader (and its user) until it ends. wParam: the stop; lParam: the
// generation of the stops it was asked for.
constexpr UINT kAccessiblePressMessage = WM_APP + 0x3F01;

// Used for both measuring and drawing, so that a label breaks its lines the same way in each.
// DT_NOPREFIX keeps an ampersand as a plain character; left alignment needs no flag.
UINT TextFormat(const Label& label) {
    UINT format = DT_NOPREFIX;
    format |= label.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
    if (label.Alignment == TextAlign::Center) format |= DT_CENTER;
    if (label.Alignment == TextAlign::Right) format |= DT_RIGHT;
    return format;
}

}  // namespace

// A wrapping label is measured at its present width, so that width must be set first: at 200 wide,
// text filling three lines of 16 gives a height of 48. A single-line label starts from zero width
// and the rectangle grows to the right.
Size WindowlessHost::TextExtent(const Label& label) {
    RECT rect{0, 0, label.WordWrap ? label.Width() : 0, 0};
    {
        const win32::WindowDc screen;
        // Declared after the context so that it is destroyed first: the old font is selected back
        // before the context goes.
        SelectGuard font(screen.get(), FontFor(label.Font));
        const std::wstring& text = label.Caption().empty() ? std::wstring(L" ") : label.Caption();
        DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &rect, TextFormat(label) | DT_CALCRECT);
    }
    // An empty caption keeps the height of a line but takes no width.
    return {label.Caption().empty() ? 0 : rect.right - rect.left, rect.bottom - rect.top};
}

// Draws bitmaps only; an image with no picture, or another kind of picture, leaves the background
// showing. The smaller size wins on each axis: a 64-wide bitmap in a 100-wide control copies 64
// columns, in a 40-wide one 40.
void WindowlessHost::DrawImage(HDC dc, const Image& image) {
    auto bitmap = std::dynamic_pointer_cast<const Bitmap>(image.Picture());
    if (!bitmap || !bitmap->Handle()) return;
    MemoryDc source(CreateCompatibleDC(dc));
    SelectGuard select(source.get(), bitmap->Handle());
    // Unscaled, cut to the control's bounds.
    BitBlt(dc, image.Left(), image.Top(), std::min(image.Width(), bitmap->Width()),
           std::min(image.Height(), bitmap->Height()), source.get(), 0, 0, SRCCOPY);
}

void WindowlessHost::DrawLabel(HDC dc, const Label& label) {
    RECT bounds{label.Left(), label.Top(), label.Left() + label.Width(), label.Top() + label.Height()};
    // Clip, font, colours and background mode are all changed below. RestoreDC undoes them
    // together; otherwise the next control would be clipped to this label.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (!label.Transparent) {
        BrushHandle brush(CreateSolidBrush(ResolveColor(label.Color)));
        FillRect(dc, &bounds, brush.get());
    }
    SelectObject(dc, FontFor(label.Font));
    SetBkMode(dc, TRANSPARENT);
    const std::wstring& text = label.Caption();
    const UINT format = TextFormat(label);
    RECT rect = bounds;
    if (label.VerticalCentre) {
        // DT_CALCRECT overwrites the rectangle it is given, so a copy is measured. With a height
        // of 40 and text 16 high, the text moves down by 12; text 30 high in a height of 20 moves
        // up by 5 and is clipped at both ends.
        RECT measure = bounds;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
        OffsetRect(&rect, 0, (label.Height() - (measure.bottom - measure.top)) / 2);
    }
    if (label.Enabled()) {
        SetTextColor(dc, ResolveColor(label.Font.Color));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    } else {
        // The platform's disabled look: an embossed, greyed text.
        OffsetRect(&rect, 1, 1);
        // The highlight goes first, one pixel right and down, so that the shadow-coloured text
        // drawn next lies on top of it.
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        OffsetRect(&rect, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    }
    RestoreDC(dc, saved);
}

// Controls are drawn in list order, so a later one covers an earlier one. The area is filled
// first, which is why transparent labels and erasing without a background both work.
void WindowlessHost::PaintControls(HDC dc, const RECT& area) {
    BrushHandle background(CreateSolidBrush(ResolveColor(Color)));
    FillRect(dc, &area, background.get());
    for (const Control* control : Controls()) {
        if (!control->Visible()) continue;
        Rect b = control->BoundsRect();
        RECT bounds{b.Left, b.Top, b.Right, b.Bottom}, overlap;
        // Also skips controls with an empty rectangle, since they intersect nothing.
        if (!IntersectRect(&overlap, &bounds, &area)) continue;
        if (auto* image = dynamic_cast<const Image*>(control)) DrawImage(dc, *image);
        else if (auto* label = dynamic_cast<const Label*>(control)) DrawLabel(dc, *label);
    }
    const Control* owner = FocusFrameOwner();
    // Drawn last so that no control covers it. A frame without an owner belongs to a child
    // window's stop and is drawn unconditionally; one with an owner disappears while that control
    // is hidden or disabled.
    if (FocusFrame() && (!owner || (owner->Visible() && owner->Enabled()))) {
        const Rect& f = *FocusFrame();
        RECT frame{f.Left, f.Top, f.Right, f.Bottom};
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &frame);
    }
}

void WindowlessHost::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT client;
    GetClientRect(Handle(), &client);
    // Everything is drawn off screen first and copied in one go.
    MemoryDc buffer(CreateCompatibleDC(dc));
    // Made compatible with the window's context, not the memory one: a new memory context holds a
    // monochrome bitmap and would yield another. It has the client area's size, so controls keep
    // their coordinates in it.
    BitmapHandle picture(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (buffer && picture) {
        SelectGuard select(buffer.get(), picture.get());
        PaintControls(buffer.get(), ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, buffer.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    } else {
        PaintControls(dc, ps.rcPaint);
    }
    EndPaint(Handle(), &ps);
}

// The system's leave request works once, so OnMouseLeave clears the flag and the next move asks
// again. If the request fails the flag stays false and the next move retries.
void WindowlessHost::TrackLeave() {
    if (trackingLeave_) return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = Handle();
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
}

bool WindowlessHost::SetCursorForClient() {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(Handle(), &point);
    const bool hand = CursorAt(point.x, point.y) == CursorShape::Hand;
    SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
    return true;
}

void WindowlessHost::OnMouseMove(Point client) {
    TrackLeave();
    MouseMove(client.X, client.Y);
}

void WindowlessHost::OnMouseLeave() {
    trackingLeave_ = false;
    if (OnPointerLeft) OnPointerLeft();
}

void WindowlessHost::OnLeftButtonDown(Point client) {
    // With the capture, the button's release arrives here even when the pointer has left the
    // window by then.
    SetCapture(Handle());
    MouseDown(client.X, client.Y);
}

void WindowlessHost::OnLeftButtonUp(Point client) {
    // Let go before the controls hear of the release, so that whatever it sets off does not run
    // with the mouse captured. The test avoids taking the capture from another window.
    if (GetCapture() == Handle()) ReleaseCapture();
    MouseUp(client.X, client.Y);
}

bool WindowlessHost::OnSetCursor(HWND over, UINT hitTest) {
    if (over == Handle() && hitTest == HTCLIENT) return SetCursorForClient();
    return Window::OnSetCursor(over, hitTest);
}

void WindowlessHost::OnSetFocus() {
    // When the window itself receives the focus, it is passed on to the current stop, which may be
    // a child window.
    if (focus_.Focused() >= 0) ShowFocus();
}

LRESULT WindowlessHost::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAccessiblePressMessage) {
        // A press posted at generation 4 is ignored once SetFocusStops has made it 5, as the same
        // index may then mean another control.
        if (static_cast<unsigned>(lParam) == stopsGeneration_) PressStop(static_cast<int>(wParam));
        return 0;
    }
    if (msg == WM_GETOBJECT && !focus_.Stops().empty())
        if (LRESULT answer = accessible_.Answer(Handle(), wParam, lParam, *this)) return answer;
    return Window::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- keyboard focus

void WindowlessHost::SetFocusStops(std::vector<FocusStop> stops, int focused) {
    // The old frame is removed while its host is still known; that host may be a panel rather than
    // this window.
    if (framed_) framed_->SetFocusFrame(std::nullopt);
    framed_ = nullptr;
    focus_.SetStops(std::move(stops), focused);
    ++stopsGeneration_;  // a press asked for before stands for another control now
    // The new stop is shown only if the focus is already somewhere inside this window; otherwise
    // replacing the stops leaves the focus alone.
    if (Handle() && GetFocus() && GetAncestor(GetFocus(), GA_ROOT) == Handle()) ShowFocus();
}

bool WindowlessHost::CanFocus(const FocusStop& stop) const {
    if (stop.window) {
        HWND window = reinterpret_cast<HWND>(stop.window);
        return IsWindowVisible(window) && IsWindowEnabled(window);
    }
    return stop.control && stop.control->Visible() && stop.control->Enabled();
}

void WindowlessHost::FollowSystemFocus() {
    const int index = focus_.IndexOfWindow(reinterpret_cast<std::uintptr_t>(GetFocus()));
    // A click can focus a child window without passing through the stops, so the list catches up
    // here. If the focus is on no stop's window, the remembered stop remains.
    if (index >= 0) focus_.SetFocused(index);
}

HWND WindowlessHost::HostWindowOf(const Control& control) const {
    auto* host = dynamic_cast<WindowlessHost*>(control.Host());
    return host ? host->Handle() : nullptr;
}

// At most one host shows the frame, remembered in framed_, so the old one is cleared before
// anything else, even when no stop is focused.
void WindowlessHost::ShowFocus() {
    if (framed_) framed_->SetFocusFrame(std::nullopt);
    framed_ = nullptr;
    const int index = focus_.Focused();
    if (index < 0 || !Handle()) return;
    const FocusStop& stop = focus_.Stops()[static_cast<size_t>(index)];
    // Only a window that is active takes the focus: setting it would
    // otherwise bring the window to the front.
    const bool active = GetActiveWindow() == Handle();
    if (stop.window) {
        HWND window = reinterpret_cast<HWND>(stop.window);
        // The system's control tells screen readers itself; its parent frames
        // it, as the control's own focus frame does not show everywhere.
        if (focusCues_ && stop.frameHost && stop.frame) {
            framed_ = stop.frameHost;
            framed_->SetFocusFrame(stop.frame, nullptr);
        }
        if (active && GetFocus() != window) SetFocus(window);
        return;
    }
    // SetFocus can lead back here through OnSetFocus; this test stops that from repeating, because
    // the window then has the focus already.
    if (active && GetFocus() != Handle()) SetFocus(Handle());
    if (focusCues_ && stop.control && stop.control->Host()) {
        framed_ = stop.control->Host();
        framed_->SetFocusFrame(FrameOf(stop), stop.control);
    }
    // Child numbers start at 1 because 0 means the window itself: stop 0 is announced as child 1.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, index + 1);
}

void WindowlessHost::MoveFocus(bool backwards) {
    // Tab must continue from a child window the user clicked, not from the stop remembered before.
    FollowSystemFocus();
    focus_.Move(backwards, [this](const FocusStop& stop) { return CanFocus(stop); });
    focusCues_ = true;
    ShowFocus();
}

bool WindowlessHost::PressFocused() {
    FollowSystemFocus();
    const int index = focus_.Focused();
    if (index < 0) return false;
    const FocusStop& stop = focus_.Stops()[static_cast<size_t>(index)];
    if (stop.window) return false;
    // A disabled control, or one without a handler, still uses up the key.
    if (!CanFocus(stop) || !stop.control->OnClick) return true;
    // The click may close this window: nothing of it is touched afterwards.
    stop.control->OnClick(*stop.control);
    return true;
}

bool WindowlessHost::PressFocusedLink() {
    FollowSystemFocus();
    const int index = focus_.Focused();
    if (index < 0 || focus_.Stops()[static_cast<size_t>(index)].role != AccessibleRole::Link) return false;
    return PressFocused();
}

bool WindowlessHost::DialogKey(WPARAM key, bool repeat) {
    if (focus_.Stops().empty()) return false;
    if (key == VK_TAB) {
        // A held Tab walks on, as in the system's dialogs.
        MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (key != VK_SPACE) return false;
    if (!repeat) return PressFocused();
    FollowSystemFocus();
    // A held Space presses once; a child window judges its own repeats.
    const int index = focus_.Focused();
    // True swallows the repeated key on a windowless stop; false lets a child window have it.
    return index >= 0 && !focus_.Stops()[static_cast<size_t>(index)].window;
}

bool WindowlessHost::AccessibleItemAt(int index, AccessibleItem& item) {
    if (index < 0 || index >= static_cast<int>(focus_.Stops().size())) return false;
    const FocusStop& stop = focus_.Stops()[static_cast<size_t>(index)];
    item.role = stop.role;
    item.description = stop.description;
    item.name = stop.name;
    item.unavailable = !CanFocus(stop);
    // Goes through AccessibleFocus, so a child window focused by a click is reported correctly.
    item.focused = index == AccessibleFocus();
    if (stop.window) {
        HWND window = reinterpret_cast<HWND>(stop.window);
        if (item.name.empty()) {
            // A name read from the window is cut to 255 characters, leaving room for the
            // terminator.
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            item.name = text;
        }
        if (stop.role == AccessibleRole::CheckBox)
            item.checked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        GetWindowRect(window, &item.screen);
        return true;
    }
    if (item.name.empty())
        if (auto* label = dynamic_cast<const Label*>(stop.control)) item.name = label->Caption();
    const Rect place = stop.frame ? *stop.frame : stop.control->BoundsRect();
    item.screen = {place.Left, place.Top, place.Right, place.Bottom};
    // The rectangle is in the coordinates of the control's own host, perhaps a panel, and is
    // converted to screen coordinates as two points.
    MapWindowPoints(HostWindowOf(*stop.control), nullptr, reinterpret_cast<POINT*>(&item.screen), 2);
    return true;
}

int WindowlessHost::AccessibleFocus() {
    FollowSystemFocus();
    return focus_.Focused();
}

bool WindowlessHost::CanPress(int index) const {
    if (index < 0 || index >= static_cast<int>(focus_.Stops().size())) return false;
    // Hidden, or behind a modal window, the keys and the mouse do not reach
    // it either.
    HWND root = Handle() ? GetAncestor(Handle(), GA_ROOT) : nullptr;
    if (!root || !IsWindowVisible(root) || !IsWindowEnabled(root)) return false;
    const FocusStop& stop = focus_.Stops()[static_cast<size_t>(index)];
    if (!CanFocus(stop)) return false;
    // Of the child windows only check boxes can be pressed this way; a windowless control needs a
    // click handler.
    return stop.window ? stop.role == AccessibleRole::CheckBox : static_cast<bool>(stop.control->OnClick);
}

bool WindowlessHost::AccessiblePress(int index) {
    // True means that the press was queued, not that it has happened; PressStop checks again when
    // the message arrives.
    return CanPress(index) &&
           PostMessageW(Handle(), kAccessiblePressMessage, static_cast<WPARAM>(index), stopsGeneration_);
}

void WindowlessHost::PressStop(int index) {
    if (!CanPress(index)) return;  // greyed or covered since it was asked for
    const FocusStop& stop = focus_.Stops()[static_cast<size_t>(index)];
    // BM_CLICK acts like a mouse click: the check box changes its state and notifies its parent.
    if (stop.window)
        SendMessageW(reinterpret_cast<HWND>(stop.window), BM_CLICK, 0, 0);
    else
        stop.control->OnClick(*stop.control);  // may close this window: nothing of it is touched afterwards
}

}  // namespace wingui
