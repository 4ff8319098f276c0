/*
 * Answers the clicks and colour requests that check boxes send to the panel as their parent, and
 * passes those of other controls on to WindowlessHost.
 */
#include "wingui/PagePanel.h"

#include "wingui/CheckBox.h"

namespace wingui {

// Called here and not left to the base destructor: until this body ends, virtual calls still reach
// this class's overrides.
PagePanel::~PagePanel() { DestroyHandle(); }

bool PagePanel::Create(HWND parent, int left, int top, int width, int height) {
    // Clipped against its siblings, so that only the panel in front draws
    // where they overlap.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CreateHandle({.className = L"TPanel", .style = style, .left = left, .top = top, .width = width,
                         .height = height, .parent = parent});
}

void PagePanel::BringToFront() {
    if (!Handle()) return;
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool PagePanel::OnCommand(UINT code, HWND control) {
    CheckBox* box = code == BN_CLICKED ? CheckBox::FromHandle(control) : nullptr;
    if (!box) return WindowlessHost::OnCommand(code, control);
    box->Clicked();
    return true;
}

HBRUSH PagePanel::OnControlColor(HDC dc, HWND control) {
    CheckBox* box = CheckBox::FromHandle(control);
    if (!box) return WindowlessHost::OnControlColor(dc, control);
    // Transparent mode keeps the caption from painting its own background over the brush returned
    // below.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return box->BackgroundBrush();
}

}  // namespace wingui
