// Windowless controls: labels and pictures that have no system window of
// their own. Their form draws them in creation order and hit-tests them from
// the top down. Pure: the form supplies painting and text measurement
// through ControlHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wingui {

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

struct Size {
    int Width = 0;
    int Height = 0;
};

struct Point {
    int X = 0;
    int Y = 0;
};

// The point a mouse message carries in its lParam: two signed 16-bit
// values, x in the low word (negative left of the primary screen).
constexpr Point PointFromLParam(std::uint32_t lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFFu), static_cast<std::int16_t>((lParam >> 16) & 0xFFFFu)};
}

// Colours as the system stores them (COLORREF): 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef RGBColor(int r, int g, int b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
constexpr ColorRef kBlack = RGBColor(0, 0, 0);
constexpr ColorRef kWhite = RGBColor(255, 255, 255);
constexpr ColorRef kBlue = RGBColor(0, 0, 255);
// The system's window-text colour, resolved when drawing.
constexpr ColorRef kWindowTextColor = 0xFF000008u;

// The mouse pointer over a control: the system's arrow or its hand (IDC_HAND).
enum class CursorShape { Arrow, Hand };
enum class TextAlign { Left, Right, Center };

// A font by character height in pixels (the cell height without the
// internal leading), as the layouts give it.
struct FontStyle {
    std::wstring Name = L"Segoe UI";
    int Height = 11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    ColorRef Color = kBlack;
};

// Anything with a width and height that a picture can show; the form's
// platform layer knows how to draw it.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class Control;
class Label;
using ClickHandler = std::function<void(Control& sender)>;
// x and y are relative to the sender's top left corner.
using MouseMoveHandler = std::function<void(Control& sender, int x, int y)>;

// The form side of windowless controls: it repaints them and measures text.
class ControlHost {
public:
    virtual ~ControlHost() = default;

    // Puts the control on top of those added before it.
    void AddControl(Control& control);
    const std::vector<Control*>& Controls() const { return controls_; }

    // The topmost control at the point that is visible and enabled: hidden
    // and disabled controls let the mouse through to what lies below.
    Control* ControlAt(int x, int y) const;

    // Mouse input in client coordinates, routed to the control at the point.
    void MouseMove(int x, int y);
    void MouseDown(int x, int y);
    // A click is a press and a release over the same control.
    void MouseUp(int x, int y);
    CursorShape CursorAt(int x, int y) const;

    virtual void InvalidateArea(const Rect& area) = 0;
    virtual Size TextExtent(const Label& label) = 0;

    // The keyboard focus frame drawn over the controls, in client
    // coordinates; none while the focus is elsewhere.
    // It is drawn only while its owner (the focused control) is shown and
    // enabled.
    const std::optional<Rect>& FocusFrame() const { return focusFrame_; }
    const Control* FocusFrameOwner() const { return focusOwner_; }
    void SetFocusFrame(std::optional<Rect> frame, const Control* owner = nullptr);

private:
    std::vector<Control*> controls_;
    Control* pressed_ = nullptr;
    std::optional<Rect> focusFrame_;
    const Control* focusOwner_ = nullptr;

    friend class Control;
    // The owner of the frame was shown, hidden, enabled or disabled.
    void FocusOwnerChanged(const Control& control);
};

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    CursorShape Cursor = CursorShape::Arrow;
    ClickHandler OnClick;
    MouseMoveHandler OnMouseMove;

    ControlHost* Host() const { return host_; }

protected:
    void Invalidate();
    virtual void Attached() {}

private:
    friend class ControlHost;
    ControlHost* host_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
};

// A picture shown unscaled at the control's top left corner.
class Image : public Control {
public:
    std::shared_ptr<const Graphic> Picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Graphic> picture);

private:
    std::shared_ptr<const Graphic> picture_;
};

class Label : public Control {
public:
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring_view caption);

    // Fonts and layout are set while the form is built, before the label is
    // drawn; SetAutoSize then sizes the label to its text.
    FontStyle Font;
    TextAlign Alignment = TextAlign::Left;
    bool VerticalCentre = false;
    bool WordWrap = false;
    bool Transparent = true;
    ColorRef Color = RGBColor(240, 240, 240);  // background when not transparent

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

private:
    void Attached() override { AdjustSize(); }
    void AdjustSize();

    std::wstring caption_;
    bool autoSize_ = false;
};

}  // namespace wingui
