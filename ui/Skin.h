// Skinned windows: borderless, as large as their background picture, their
// outline cut from that picture, dragged by a band along the top, with
// picture buttons that light up under the mouse pointer.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/SkinLogic.h"
#include "ui/vcl/ControlForm.h"
#include "ui/vcl/Graphics.h"

// The outline of a window whose background is the bitmap, in its pixel
// coordinates; the caller owns the region.
HRGN SkinRegion(const vcl::TBitmap& bitmap);
// The whole bitmap less the key-coloured runs of the band; the caller owns it.
HRGN BandRegion(const vcl::TBitmap& bitmap, int left, int top, int right, int bottom);

// Cuts the window's outline from the bitmap and hands it to the window,
// redrawing it. The system owns the region once it has taken it.
void ApplySkinRegion(HWND window, const vcl::TBitmap& bitmap);

// The shared part of every skinned window.
class TSkinForm : public vcl::TControlForm {
public:
    vcl::TImage WndImage;
    vcl::TLabel ActionLabel;

protected:
    explicit TSkinForm(skin::DragBand band) : band_(band) {}

    // Creates the hidden system window, as large as the skin and centred on
    // the desktop, and lays the skin at the bottom of the controls.
    bool CreateSkinned(const wchar_t* className, const wchar_t* caption, int skinId);
    // The title on the skin's title band: white, bold, 12 pixels.
    void AddActionLabel(int left, const wchar_t* text);
    // A picture button: highlighted picture below the normal one, the caption
    // on top, 13 right and 5 below the pictures' corner (14 and 4 in the wizard).
    void AddPictureButton(vcl::TImage& normal, vcl::TImage& highlighted, vcl::TLabel& caption, int left, int top,
                          const wchar_t* text, int captionDx = 13, int captionDy = 5);
    // Gives the window its outline.
    void CutOutline();

    // The drag band: after the default hit-test, the band above the
    // window's threshold acts as a title bar.
    LRESULT WMNCHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    skin::DragBand band_;

private:
    std::shared_ptr<vcl::TBitmap> skin_;
};

// A skinned window whose one picture button, Button1, closes it: the
// information, item-list, message and About windows.
class TSingleButtonForm : public TSkinForm {
public:
    vcl::TImage Button1A;
    vcl::TImage Button1B;
    vcl::TLabel Button1Label;

    // Gives the window its outline.
    void CreateForm() { CutOutline(); }
    void Button1Click(vcl::TControl& sender);
    void Button1MouseMove(vcl::TControl& sender, int x, int y);
    void WndImageMouseMove(vcl::TControl& sender, int x, int y);

protected:
    using TSkinForm::TSkinForm;
    // Esc and Enter both press the one button, which closes the window.
    bool DialogKey(WPARAM key) override;
    // Binds the button's three parts, placed by AddPictureButton, and the
    // background's hover handler, then runs CreateForm.
    void BindButton1AndCreate();

private:
    std::vector<skin::PictureButton> buttons_;
};

// Common fonts of the skinned windows, by character height.
vcl::TFont SkinFont(int height, bool bold, vcl::TColor color = vcl::clBlack);
