/*
 * Shows one text above an "Ok" button: the constructor builds the window with an empty message,
 * and ShowMessageWindow sets the text and runs it modally.
 */
#include "ui/MessageWindow.h"

#include "resources/Art.h"
#include "base/ExternalNames.h"

MessageWindow::MessageWindow() : OneButtonWindow({40, std::nullopt}) {
    CreateSkinned(external::kMessageWindowClass, L"Information", ART_SKIN_MESSAGE);
    AddActionLabel(24, L"Information");
    infoLabel_.SetBounds(28, 42, 300, 80);
    infoLabel_.Font = SkinFont(13, true, wingui::RGBColor(102, 102, 102));
    infoLabel_.Alignment = wingui::TextAlign::Center;
    infoLabel_.VerticalCentre = true;
    infoLabel_.WordWrap = true;
    AddControl(infoLabel_);
    AddPictureButton(closeButton_, 118, 162, L"Ok");

    BindCloseButtonAndCutOutline();
    // The message is a focus stop too, placed ahead of the button.
    SetStopsBeforeButton({TextStop(infoLabel_)});
}

// Destroys the handle while infoLabel_ still exists.
MessageWindow::~MessageWindow() { DestroyHandle(); }

void MessageWindow::SetMessage(const std::wstring& text) { infoLabel_.SetCaption(text); }

SkinnedWindow::NamedLabels MessageWindow::Labels() {
    return {{"ActionLabel", &actionLabel_}, {"InfoLabel", &infoLabel_}, {"CloseButton", &closeButton_.caption}};
}


void ShowMessageWindow(const std::wstring& text) {
    auto form = std::make_unique<MessageWindow>();
    // The text is set before the move below, after which form no longer owns the window.
    form->SetMessage(text);
    wingui::Window::ShowModalThenRelease(std::move(form));
}
