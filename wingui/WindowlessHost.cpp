#include "wingui/WindowlessHost.h"

#include <windowsx.h>

#include <algorithm>

namespace wingui {

void WindowlessHost::InvalidateArea(const Rect& area) {
    if (!Handle()) return;
    RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    InvalidateRect(Handle(), &rect, FALSE);
}

HFONT WindowlessHost::FontFor(const FontStyle& font) {
    FontKey key{font.Name, font.Height, font.Bold, font.Italic, font.Underline};
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.emplace(key, CreateFontFor(font)).first;
    return it->second.get();
}

namespace {

UINT TextFormat(const Label& label) {
    UINT format = DT_NOPREFIX;
    format |= label.WordWrap ? DT_WORDBREAK : DT_SINGLELINE;
    if (label.Alignment == TAlignment::Center) format |= DT_CENTER;
    if (label.Alignment == TAlignment::Right) format |= DT_RIGHT;
    return format;
}

}  // namespace

Size WindowlessHost::TextExtent(const Label& label) {
    RECT rect{0, 0, label.WordWrap ? label.Width() : 0, 0};
    {
        const win32::WindowDc screen;
        SelectGuard font(screen.get(), FontFor(label.Font));
        const std::wstring& text = label.Caption().empty() ? std::wstring(L" ") : label.Caption();
        DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &rect, TextFormat(label) | DT_CALCRECT);
    }
    // An empty caption keeps the height of a line but takes no width.
    return {label.Caption().empty() ? 0 : rect.right - rect.left, rect.bottom - rect.top};
}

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
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        OffsetRect(&rect, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    }
    RestoreDC(dc, saved);
}

void WindowlessHost::PaintControls(HDC dc, const RECT& area) {
    BrushHandle background(CreateSolidBrush(ResolveColor(Color)));
    FillRect(dc, &area, background.get());
    for (const Control* control : Controls()) {
        if (!control->Visible()) continue;
        Rect b = control->BoundsRect();
        RECT bounds{b.Left, b.Top, b.Right, b.Bottom}, overlap;
        if (!IntersectRect(&overlap, &bounds, &area)) continue;
        if (auto* image = dynamic_cast<const Image*>(control)) DrawImage(dc, *image);
        else if (auto* label = dynamic_cast<const Label*>(control)) DrawLabel(dc, *label);
    }
}

void WindowlessHost::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT client;
    GetClientRect(Handle(), &client);
    // Everything is drawn off screen first and copied in one go.
    MemoryDc buffer(CreateCompatibleDC(dc));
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
    const bool hand = CursorAt(point.x, point.y) == TCursor::HandPoint;
    SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
    return true;
}

LRESULT WindowlessHost::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers everything
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
        TrackLeave();
        MouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        if (OnMouseLeave) OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
        SetCapture(Handle());
        MouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == Handle()) ReleaseCapture();
        MouseUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Handle() && LOWORD(lParam) == HTCLIENT) return SetCursorForClient();
        return Window::WndProc(msg, wParam, lParam);
    default:
        return Window::WndProc(msg, wParam, lParam);
    }
}

}  // namespace wingui
