// A form that draws, hit-tests and routes the mouse to its windowless
// controls, painting through an off-screen picture so nothing flickers.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "wingui/Controls.h"
#include "wingui/Window.h"
#include "wingui/Graphics.h"

namespace wingui {

class WindowlessHost : public Window, public ControlHost {
public:
    TColor Color = RGBColor(240, 240, 240);
    // The pointer left the window's own surface (for a child window or
    // elsewhere): what lights up under the pointer goes out.
    std::function<void()> OnMouseLeave;

    void InvalidateArea(const Rect& area) override;
    Size TextExtent(const Label& label) override;

    // The font object for a description; kept for the form's lifetime.
    HFONT FontFor(const FontStyle& font);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Draws every visible control, bottom first, into the given context.
    void PaintControls(HDC dc, const RECT& area);

private:
    void Paint();
    void DrawImage(HDC dc, const Image& image);
    void DrawLabel(HDC dc, const Label& label);
    bool SetCursorForClient();

    void TrackLeave();

    bool trackingLeave_ = false;
    using FontKey = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<FontKey, FontHandle> fonts_;
};

}  // namespace wingui
