#include "ui/Unit5a.h"

#include "resources/Art.h"

TForm5a::TForm5a() : TSkinForm({40, std::nullopt}) {
    CreateSkinned(L"TForm5a", L"Information", ART_SKIN_MESSAGE);
    AddActionLabel(24, L"Information");
    InfoLabel.SetBounds(28, 42, 300, 80);
    InfoLabel.Font = SkinFont(13, true, vcl::RGBColor(102, 102, 102));
    InfoLabel.Alignment = vcl::TAlignment::Center;
    InfoLabel.VerticalCentre = true;
    InfoLabel.WordWrap = true;
    AddControl(InfoLabel);
    AddPictureButton(Button1A, Button1B, Button1Label, 118, 162, L"Ok");

    buttons_ = {{&Button1A, &Button1B, &Button1Label}};
    skin::BindPictureButton(
        buttons_[0], [this](vcl::TControl& sender) { Button1Click(sender); },
        [this](vcl::TControl& sender, int x, int y) { Button1MouseMove(sender, x, y); });
    WndImage.OnMouseMove = [this](vcl::TControl& sender, int x, int y) { WndImageMouseMove(sender, x, y); };
    CreateForm();
}

TForm5a::~TForm5a() { DestroyHandle(); }

void TForm5a::CreateForm() { CutOutline(); }

void TForm5a::Button1Click(vcl::TControl&) { Close(); }

void TForm5a::Button1MouseMove(vcl::TControl&, int, int) { skin::HoverButton(buttons_, 0); }

void TForm5a::WndImageMouseMove(vcl::TControl&, int, int) { skin::RestoreButtons(buttons_); }

void ShowMessageWindow(const std::wstring& text) {
    auto form = std::make_unique<TForm5a>();
    form->InfoLabel.SetCaption(text);
    form->ShowModal();
    vcl::TForm::Release(std::move(form));
}
