/*
 * Builds borderless windows whose shape and size come from a bitmap. CreateSkinned loads the
 * picture, sizes the window from it and adds it as the first control, so labels and buttons have
 * to be added afterwards to lie above it. CutOutline then turns the current picture into a window
 * region, and StretchSkinTo repeats that whenever the picture is redrawn at another size.
 * BindButtons connects buttons that are already placed to their clicks and to the shared hover
 * state in buttons_. The functions at the end describe controls and child windows as keyboard
 * focus stops.
 */
#include "ui/skin/SkinnedWindow.h"

#include "resources/Art.h"
#include "win32/Handles.h"

namespace {

// The outline's region calls, made with the system's regions.
class GdiRegions : public skin::RegionSink {
public:
    // CreateRectRgn leaves out the right and bottom edges, so a rectangle from 0 to 10 covers
    // pixels 0 to 9.
    Region CreateRect(const skin::Rect& r) override {
        return reinterpret_cast<Region>(CreateRectRgn(r.left, r.top, r.right, r.bottom));
    }
    // The number of op goes straight to CombineRgn, so the values of skin::RegionOp have to equal
    // the RGN_ constants. CombineRgn also needs dest to be an existing region.
    void Combine(Region dest, Region a, Region b, skin::RegionOp op) override {
        CombineRgn(Handle(dest), Handle(a), Handle(b), static_cast<int>(op));
    }
    void Delete(Region region) override { DeleteObject(Handle(region)); }
    static HRGN Handle(Region region) { return reinterpret_cast<HRGN>(region); }
};

}  // namespace

HRGN SkinRegion(const wingui::Bitmap& bitmap) {
    GdiRegions regions;
    return GdiRegions::Handle(skin::SkinRegion(bitmap.Pixels(), regions));
}

HRGN BandRegion(const wingui::Bitmap& bitmap, int left, int top, int right, int bottom) {
    GdiRegions regions;
    return GdiRegions::Handle(skin::BandRegion(bitmap.Pixels(), left, top, right, bottom, regions));
}

void ApplySkinRegion(HWND window, const wingui::Bitmap& bitmap) {
    // Without a region the window keeps the shape it had. If SetWindowRgn refuses, release() is
    // not reached and the handle still owns the region.
    wingui::RegionHandle region(SkinRegion(bitmap));
    // On success the region belongs to the system and must not be deleted.
    if (region && SetWindowRgn(window, region.get(), TRUE)) region.release();
}

wingui::FontStyle SkinFont(int height, bool bold, wingui::ColorRef color) {
    wingui::FontStyle font;
    font.Height = height;
    font.Bold = bold;
    font.Color = color;
    return font;
}

bool SkinnedWindow::CreateSkinned(const wchar_t* className, const wchar_t* caption, int skinId) {
    skin_ = wingui::Bitmap::FromResource(skinId);
    // A picture that does not load gives a size of 0 by 0 and creation goes on, which is why
    // CutOutline and StretchSkinTo test skin_ again.
    const int width = skin_ ? skin_->Width() : 0;
    const int height = skin_ ? skin_->Height() : 0;
    // Centred on the whole desktop, all monitors together.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
    // The origin of the virtual screen is negative when a monitor lies above the primary one. With
    // an origin of -1080, a height of 2160 and a skin 400 high, top is -1080 + 880 = -200.
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
    Caption = caption;
    // No border, no system menu, no sizing frame: the client area is the window.
    if (!CreateHandle({.className = className, .style = WS_POPUP | WS_CLIPCHILDREN, .left = left, .top = top,
                       .width = width, .height = height}))
        return false;
    background_.SetBounds(0, 0, width, height);
    background_.SetPicture(skin_);
    AddControl(background_);
    return true;
}

void SkinnedWindow::AddActionLabel(int left, const wchar_t* text) {
    actionLabel_.SetBounds(left, 4, 0, 0);
    actionLabel_.Font = SkinFont(12, true, wingui::kWhite);
    actionLabel_.VerticalCentre = true;
    actionLabel_.SetAutoSize(true);
    actionLabel_.SetCaption(text);
    AddControl(actionLabel_);
}

void SkinnedWindow::AddPictureButton(skin::ButtonControls& button, int left, int top, const wchar_t* text) {
    ::AddPictureButton(*this, button, {.left = left, .top = top, .text = text});
}

void AddPictureButton(wingui::ControlHost& host, skin::ButtonControls& button, const PictureButtonPlace& place) {
    const int left = place.left, top = place.top;
    wingui::Image& normal = button.normal;
    wingui::Image& highlighted = button.highlighted;
    wingui::Label& caption = button.caption;
    highlighted.SetBounds(left, top, 116, 26);
    highlighted.SetPicture(wingui::Bitmap::FromResource(ART_BUTTON_HOT));
    // Both pictures fill the same rectangle, so the button starts unlit with only the normal one
    // visible.
    highlighted.SetVisible(false);
    normal.SetBounds(left, top, 116, 26);
    normal.SetPicture(wingui::Bitmap::FromResource(ART_BUTTON_NORMAL));
    // The caption's text is centred on the spot a 90-pixel label at
    // captionDx centres it on; the label itself reaches 8 pixels further on
    // each side, still inside the 116-pixel picture, so that "Remove entry"
    // fits in a face as wide as DejaVu Sans.
    caption.SetBounds(left + place.captionDx - 8, top + place.captionDy, 90 + 2 * 8, 14);
    caption.Font = SkinFont(12, true);
    // With the default captionDx of 13 the label runs from 5 to 111 across the picture, so the
    // text is centred on 58, the picture's own middle.
    caption.Alignment = wingui::TextAlign::Center;
    caption.VerticalCentre = true;
    caption.SetCaption(place.text);
    host.AddControl(highlighted);
    host.AddControl(normal);
    host.AddControl(caption);
}

void SkinnedWindow::CutOutline() {
    if (skin_) ApplySkinRegion(Handle(), *skin_);
}

void SkinnedWindow::StretchSkinTo(int width, int height, const skin::FixedEdges& edges) {
    // A width of 0 means that no stretch has happened yet. The original pixels are kept now,
    // before skin_ is replaced, so that each resize starts from them and distortion does not add
    // up.
    if (drawnSkin_.Width() == 0) {
        if (!skin_) return;
        drawnSkin_ = skin_->Pixels();
    }
    std::shared_ptr<wingui::Bitmap> stretched =
        wingui::Bitmap::FromPixels(skin::StretchSkin(drawnSkin_, width, height, edges));
    if (!stretched) return;
    skin_ = std::move(stretched);
    // The size is read from the new picture, and skin_ is already replaced because CutOutline
    // takes the outline from it.
    background_.SetBounds(0, 0, skin_->Width(), skin_->Height());
    background_.SetPicture(skin_);
    CutOutline();
}

LRESULT SkinnedWindow::OnNcHitTest(wingui::Point screen) {
    LRESULT result = WindowlessHost::OnNcHitTest(screen);
    RECT window;
    GetWindowRect(Handle(), &window);
    // Both the point and the window rectangle are in screen coordinates. Inside the band HTCAPTION
    // replaces whatever the base class answered, so the system moves the window itself when the
    // user drags there.
    if (skin::InDragBand(screen.X, screen.Y, window.left, window.top, band_)) result = HTCAPTION;
    return result;
}

void SkinnedWindow::BindButtons(std::vector<skin::PictureButton> buttons,
                                const std::vector<wingui::ClickHandler>& clicks) {
    // The buttons move into the member first because the handlers below reach them through this
    // and an index. Handlers are paired with buttons by position, so clicks needs at least as many
    // entries as buttons.
    buttons_ = std::move(buttons);
    for (size_t i = 0; i < buttons_.size(); ++i)
        skin::BindPictureButton(buttons_[i], clicks[i],
                                [this, i](wingui::Control&, int, int) { skin::HoverButton(buttons_, i); });
    background_.OnMouseMove = [this](wingui::Control&, int, int) { skin::RestoreButtons(buttons_); };
    // A pointer that leaves straight from a button causes no move over the background, so leaving
    // the window has to restore the buttons too.
    OnPointerLeft = [this] { skin::RestoreButtons(buttons_); };
}

void OneButtonWindow::BindCloseButtonAndCutOutline() {
    BindButtons({closeButton_.Parts()}, {[this](wingui::Control&) { Close(); }});
    CutOutline();
}

bool OneButtonWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_ESCAPE && key != VK_RETURN) return SkinnedWindow::DialogKey(key, repeat);
    // Repeats from a held key are swallowed, so an Enter or Esc still down from an earlier window
    // does not close this one.
    if (repeat) return true;
    // Enter on a link reached by Tab follows it; elsewhere it closes.
    if (key == VK_RETURN && PressFocusedLink()) return true;
    Close();
    return true;
}

void OneButtonWindow::SetStopsBeforeButton(std::vector<wingui::FocusStop> stops, bool focusFirst) {
    stops.push_back(ButtonStop(closeButton_));
    // The index is taken before stops is moved away. Two given stops make three with the button,
    // so the focus starts at 2, or at 0 with focusFirst; with none given, both choices are the
    // button.
    const int focused = focusFirst ? 0 : static_cast<int>(stops.size()) - 1;
    SetFocusStops(std::move(stops), focused);
}

wingui::FocusStop ButtonStop(skin::ButtonControls& button) {
    wingui::FocusStop stop;
    stop.control = &button.caption;
    stop.role = wingui::AccessibleRole::Button;
    // The frame is computed once from the current bounds, so the button has to be placed before
    // this call. A face of 116 by 26 gives a frame of 110 by 20.
    const wingui::Rect face = button.normal.BoundsRect();
    stop.frame = wingui::Rect{face.Left + 3, face.Top + 3, face.Right - 3, face.Bottom - 3};
    return stop;
}

wingui::FocusStop LinkStop(wingui::Label& link, std::wstring description) {
    wingui::FocusStop stop;
    stop.control = &link;
    stop.role = wingui::AccessibleRole::Link;
    stop.description = std::move(description);
    return stop;
}

wingui::FocusStop TextStop(wingui::Label& text) {
    wingui::FocusStop stop;
    stop.control = &text;
    stop.role = wingui::AccessibleRole::Text;
    return stop;
}

wingui::FocusStop PictureStop(wingui::Image& picture, std::wstring name) {
    wingui::FocusStop stop;
    stop.control = &picture;
    stop.role = wingui::AccessibleRole::Button;
    stop.name = std::move(name);
    return stop;
}

wingui::FocusStop WindowStop(HWND window, wingui::AccessibleRole role, std::wstring name,
                             wingui::ControlHost* parent) {
    wingui::FocusStop stop;
    stop.window = reinterpret_cast<std::uintptr_t>(window);
    stop.role = role;
    stop.name = std::move(name);
    RECT place{};
    if (parent && GetWindowRect(window, &place)) {
        // Mapping two points converts both corners of the rectangle from the screen to the client
        // area of the window's real parent. The host passed as parent has to be that same window,
        // or the frame lands elsewhere.
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
        stop.frameHost = parent;
        // The frame lies just outside the child so that the child does not cover it: a place of
        // 10, 20, 110, 40 becomes 8, 19, 111, 41.
        stop.frame = wingui::Rect{place.left - 2, place.top - 1, place.right + 1, place.bottom + 1};
    }
    return stop;
}
