// Skinned windows: borderless, as large as their background picture, their
// outline cut from that picture, dragged by a band along the top, with
// picture buttons that light up under the mouse pointer.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/skin/SkinOutline.h"
#include "wingui/WindowlessHost.h"
#include "wingui/Graphics.h"

// The outline of a window whose background is the bitmap, in its pixel
// coordinates; the caller owns the region.
HRGN SkinRegion(const wingui::Bitmap& bitmap);
// The whole bitmap less the key-coloured runs of the band; the caller owns it.
HRGN BandRegion(const wingui::Bitmap& bitmap, int left, int top, int right, int bottom);

// Cuts the window's outline from the bitmap and hands it to the window,
// redrawing it. The system owns the region once it has taken it.
void ApplySkinRegion(HWND window, const wingui::Bitmap& bitmap);

// Where a picture button goes and what it says: the pictures' top left
// corner, the caption captionDx right and captionDy below it (13 and 5 on
// the windows, 14 and 4 on the wizard's pages).
struct PictureButtonPlace {
    int left = 0;
    int top = 0;
    const wchar_t* text = L"";
    int captionDx = 13;
    int captionDy = 5;
};
// A picture button on a window or page: highlighted picture below the normal
// one, the caption on top.
void AddPictureButton(wingui::ControlHost& host, skin::ButtonControls& button, const PictureButtonPlace& place);

// Keyboard focus stops of the skinned windows' controls. A picture button
// is pressed through its caption and framed inside its pictures.
wingui::FocusStop ButtonStop(skin::ButtonControls& button);
wingui::FocusStop LinkStop(wingui::Label& link, std::wstring description = {});
wingui::FocusStop TextStop(wingui::Label& text);
// A picture without a caption that acts as a button, read out by the name.
wingui::FocusStop PictureStop(wingui::Image& picture, std::wstring name);
// A child window of the system's, which takes the keyboard itself; when its
// parent is a host of ours, the parent frames it.
wingui::FocusStop WindowStop(HWND window, wingui::AccessibleRole role, std::wstring name = {},
                             wingui::ControlHost* parent = nullptr);

// The shared part of every skinned window.
class SkinnedWindow : public wingui::WindowlessHost {
public:
    // Labels with their names, for the checks of texts and layout.
    using NamedLabels = std::vector<std::pair<std::string, wingui::Label*>>;

    const wingui::Image& BackgroundPicture() const { return background_; }

protected:
    explicit SkinnedWindow(skin::DragBand band) : band_(band) {}

    // Creates the hidden system window, as large as the skin and centred on
    // the desktop, and lays the skin at the bottom of the controls.
    bool CreateSkinned(const wchar_t* className, const wchar_t* caption, int skinId);
    // The title on the skin's title band: white, bold, 12 pixels.
    void AddActionLabel(int left, const wchar_t* text);
    // A picture button on the window (see the free AddPictureButton).
    void AddPictureButton(skin::ButtonControls& button, int left, int top, const wchar_t* text);
    // Gives the window its outline.
    void CutOutline();
    // The skin drawn at the window's new size (skin::StretchSkin), its
    // outline cut anew: for a window the user may resize.
    void StretchSkinTo(int width, int height, const skin::FixedEdges& edges);

    // The drag band: after the default hit-test, the band above the
    // window's threshold acts as a title bar.
    LRESULT OnNcHitTest(wingui::Point screen) override;
    // A close request (Alt+F4) closes the window as its close button does;
    // never the system's default, which would destroy the window under the
    // object and its modal loop.
    void OnClose() override { Close(); }

    // Binds the window's picture buttons, placed by AddPictureButton: each
    // click to its handler; the pointer over one lights it, over the
    // background or off the window puts all back.
    void BindButtons(std::vector<skin::PictureButton> buttons, const std::vector<wingui::ClickHandler>& clicks);

    wingui::Image background_;
    wingui::Label actionLabel_;  // the title on the band
    skin::DragBand band_;
    std::vector<skin::PictureButton> buttons_;  // as BindButtons was given them

private:
    std::shared_ptr<wingui::Bitmap> skin_;
    wingui::PixelBuffer drawnSkin_;  // the skin as drawn, once a window is stretched
};

// A skinned window whose one picture button closes it: the information,
// item-list, message and About windows.
class OneButtonWindow : public SkinnedWindow {
public:
    // The button's pictures, whose light the checks read.
    const skin::ButtonControls& Button() const { return closeButton_; }

protected:
    using SkinnedWindow::SkinnedWindow;
    // Esc closes the window, as the one button does; so does Enter, except
    // on a focused link, which it follows.
    bool DialogKey(WPARAM key, bool repeat) override;
    // Binds the button to closing the window, then cuts the outline.
    void BindCloseButtonAndCutOutline();
    // The focus stops: the given ones in reading order, then the button.
    // The focus starts on the button, or on the first stop when asked to.
    void SetStopsBeforeButton(std::vector<wingui::FocusStop> stops, bool focusFirst = false);

    skin::ButtonControls closeButton_;
};

// Common fonts of the skinned windows, by character height.
wingui::FontStyle SkinFont(int height, bool bold, wingui::ColorRef color = wingui::kBlack);
