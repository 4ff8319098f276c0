// A panel: a child window that carries windowless controls of its own and
// real check boxes, and answers its own hit tests. Panels stacked at one
// place show the one in front.
#pragma once

#include <windows.h>

#include "wingui/WindowlessHost.h"

namespace wingui {

class PagePanel : public WindowlessHost {
public:
    ~PagePanel() override;

    // Creates the panel on the parent, visible, above the panels made before it.
    bool Create(HWND parent, int left, int top, int width, int height);
    // Destroys the system window now; the parent's destruction would do it
    // too, but only after the objects behind the controls are gone.
    void Destroy() { DestroyHandle(); }

    // Puts the panel above its siblings and redraws it.
    void BringToFront();

protected:
    // A click on one of its check boxes flips the box.
    bool OnCommand(UINT code, HWND control) override;
    // A check box is drawn on the colour of the picture below it.
    HBRUSH OnControlColor(HDC dc, HWND control) override;
};

}  // namespace wingui
