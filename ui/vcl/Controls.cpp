/*
 * Holds a host's controls in the order they were added and sends mouse input to the last added one
 * that is visible, enabled and under the pointer. Controls report changed areas through the host,
 * so before AddControl their changes repaint nothing. The host stores bare pointers, so a control
 * has to outlive its use there.
 */
#include "ui/vcl/Controls.h"

namespace vcl {

void TControlHost::AddControl(TControl& control) {
    control.host_ = this;
    controls_.push_back(&control);
    control.Attached();
    control.Invalidate();
}

TControl* TControlHost::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        if (control->Visible() && control->Enabled() && control->BoundsRect().Contains(x, y)) return control;
    }
    return nullptr;
}

void TControlHost::MouseMove(int x, int y) {
    TControl* control = ControlAt(x, y);
    if (control && control->OnMouseMove) control->OnMouseMove(*control, x - control->Left(), y - control->Top());
}

void TControlHost::MouseDown(int x, int y) { pressed_ = ControlAt(x, y); }

void TControlHost::MouseUp(int x, int y) {
    TControl* pressed = pressed_;
    // The press is forgotten before the handler runs, so a handler that runs its own message loop
    // finds no stale press. A click counts only if the button is released over the control it went
    // down on.
    pressed_ = nullptr;
    // The handler may hide or disable the control; it is looked up first.
    if (pressed && pressed == ControlAt(x, y) && pressed->OnClick) pressed->OnClick(*pressed);
}

TCursor TControlHost::CursorAt(int x, int y) const {
    const TControl* control = ControlAt(x, y);
    return control ? control->Cursor : TCursor::Default;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The old area is invalidated before the move and the new one after it; without the first call
    // the control would leave its image behind.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
}

void TControl::Invalidate() {
    if (host_ && width_ > 0 && height_ > 0) host_->InvalidateArea(BoundsRect());
}

void TImage::SetPicture(std::shared_ptr<const TGraphic> picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void TLabel::SetCaption(std::wstring_view caption) {
    if (caption_ == caption) return;
    caption_.assign(caption);
    AdjustSize();
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::AdjustSize() {
    // Measuring needs the host, so a label without one keeps its bounds.
    if (!autoSize_ || !Host()) return;
    TSize size = Host()->TextExtent(*this);
    SetBounds(Left(), Top(), size.Width, size.Height);
}

}  // namespace vcl
