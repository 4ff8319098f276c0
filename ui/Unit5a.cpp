/*
 * Shows one short text in a modal window that its single button closes.
 */
#include "ui/Unit5a.h"

#include "resources/Art.h"

TForm5a::TForm5a() : TSingleButtonForm({40, std::nullopt}) {
    CreateSkinned(L"TForm5a", L"Information", ART_SKIN_MESSAGE);
    AddActionLabel(24, L"Information");
    // The box is not sized to its text: the caption arrives only after construction, then wraps
    // and centres within 300 by 80 pixels.
    InfoLabel.SetBounds(28, 42, 300, 80);
    InfoLabel.Font = SkinFont(13, true, vcl::RGBColor(102, 102, 102));
    InfoLabel.Alignment = vcl::TAlignment::Center;
    InfoLabel.VerticalCentre = true;
    InfoLabel.WordWrap = true;
    AddControl(InfoLabel);
    AddPictureButton(Button1A, Button1B, Button1Label, 118, 162, L"Ok");

    BindButton1AndCreate();
}

TForm5a::~TForm5a() { DestroyHandle(); }


void ShowMessageWindow(const std::wstring& text) {
    auto form = std::make_unique<TForm5a>();
    form->InfoLabel.SetCaption(text);
    form->ShowModal();
    vcl::TForm::Release(std::move(form));
}
