#include "wingui/PagePanel.h"

#include "wingui/CheckBox.h"

namespace wingui {

PagePanel::~PagePanel() { DestroyHandle(); }

bool PagePanel::Create(HWND parent, int left, int top, int width, int height) {
    // Clipped against its siblings, so that only the panel in front draws
    // where they overlap.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CreateHandle(L"TPanel", style, 0, left, top, width, height, parent);
}

void PagePanel::BringToFront() {
    if (!Handle()) return;
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT PagePanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (CheckBox* box = CheckBox::FromHandle(reinterpret_cast<HWND>(lParam))) {
                box->Clicked();
                return 0;
            }
        }
        return WindowlessHost::WndProc(msg, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // A check box is drawn on the colour of the picture below it.
        if (CheckBox* box = CheckBox::FromHandle(reinterpret_cast<HWND>(lParam))) {
            auto dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(box->BackgroundBrush());
        }
        return WindowlessHost::WndProc(msg, wParam, lParam);
    default:
        return WindowlessHost::WndProc(msg, wParam, lParam);
    }
}

}  // namespace wingui
