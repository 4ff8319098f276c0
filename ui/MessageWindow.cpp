#include "ui/MessageWindow.h"

#include "resources/Art.h"
#include "base/ExternalNames.h"

MessageWindow::MessageWindow() : OneButtonWindow({40, std::nullopt}) {
    CreateSkinned(external::kMessageWindowClass, L"Information", ART_SKIN_MESSAGE);
    AddActionLabel(24, L"Information");
    InfoLabel.SetBounds(28, 42, 300, 80);
    InfoLabel.Font = SkinFont(13, true, wingui::RGBColor(102, 102, 102));
    InfoLabel.Alignment = wingui::TextAlign::Center;
    InfoLabel.VerticalCentre = true;
    InfoLabel.WordWrap = true;
    AddControl(InfoLabel);
    AddPictureButton(CloseButton, 118, 162, L"Ok");

    BindCloseButtonAndCutOutline();
    SetStopsBeforeButton({TextStop(InfoLabel)});
}

MessageWindow::~MessageWindow() { DestroyHandle(); }


void ShowMessageWindow(const std::wstring& text) {
    auto form = std::make_unique<MessageWindow>();
    form->InfoLabel.SetCaption(text);
    form->ShowModal();
    wingui::Window::Release(std::move(form));
}
