/*
 * Routes mouse input to windowless controls and turns changes to them into repaint requests. The
 * host keeps plain pointers in the order of adding, so a control must outlive the host's use of
 * it. Setters on a control change its fields and ask the host, once there is one, to invalidate
 * the area; the drawing itself is left to the host's implementation.
 */
#include "wingui/Controls.h"

namespace wingui {

void ControlHost::AddControl(Control& control) {
    control.host_ = this;
    controls_.push_back(&control);
    // host_ is already set here, which an auto-sized label relies on: it measures its text through
    // the host.
    control.Attached();
    control.Invalidate();
}

Control* ControlHost::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* control = *it;
        if (control->Visible() && control->Enabled() && control->BoundsRect().Contains(x, y)) return control;
    }
    return nullptr;
}

void ControlHost::MouseMove(int x, int y) {
    Control* control = ControlAt(x, y);
    if (control && control->OnMouseMove) control->OnMouseMove(*control, x - control->Left(), y - control->Top());
}

void ControlHost::MouseDown(int x, int y) { pressed_ = ControlAt(x, y); }

void ControlHost::MouseUp(int x, int y) {
    Control* pressed = pressed_;
    // Cleared before the handler runs, so a second release without a new press clicks nothing.
    pressed_ = nullptr;
    // The handler may hide or disable the control; it is looked up first.
    if (pressed && pressed == ControlAt(x, y) && pressed->OnClick) pressed->OnClick(*pressed);
}

void ControlHost::SetFocusFrame(std::optional<Rect> frame, const Control* owner) {
    // The old area must be repainted as well as the new one, or the old frame would stay on the
    // screen.
    if (focusFrame_) InvalidateArea(*focusFrame_);
    focusFrame_ = frame;
    focusOwner_ = frame ? owner : nullptr;
    if (focusFrame_) InvalidateArea(*focusFrame_);
}

void ControlHost::FocusOwnerChanged(const Control& control) {
    if (focusFrame_ && focusOwner_ == &control) InvalidateArea(*focusFrame_);
}

CursorShape ControlHost::CursorAt(int x, int y) const {
    const Control* control = ControlAt(x, y);
    return control ? control->Cursor : CursorShape::Arrow;
}

void Control::SetBounds(int left, int top, int width, int height) {
    // Repaints the area being left; the call at the end repaints the one moved to.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Invalidate does not look at visible_, so hiding a control also repaints what lay beneath it.
    Invalidate();
    if (host_) host_->FocusOwnerChanged(*this);
}

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
    if (host_) host_->FocusOwnerChanged(*this);
}

void Control::Invalidate() {
    if (host_ && width_ > 0 && height_ > 0) host_->InvalidateArea(BoundsRect());
}

void Image::SetPicture(std::shared_ptr<const Graphic> picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void Label::SetCaption(std::wstring_view caption) {
    if (caption_ == caption) return;
    caption_.assign(caption);
    AdjustSize();
    // Still needed after AdjustSize, which does nothing for a label of fixed size.
    Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void Label::AdjustSize() {
    if (!autoSize_ || !Host()) return;
    Size size = Host()->TextExtent(*this);
    SetBounds(Left(), Top(), size.Width, size.Height);
}

}  // namespace wingui
