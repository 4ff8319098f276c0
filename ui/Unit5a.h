// The message window: one short message and an "Ok" button.
#pragma once

#include <string>

#include "ui/Skin.h"

class TForm5a : public TSkinForm {
public:
    TForm5a();
    ~TForm5a() override;

    vcl::TLabel InfoLabel;
    vcl::TImage Button1A;
    vcl::TImage Button1B;
    vcl::TLabel Button1Label;

    void CreateForm();
    void Button1Click(vcl::TControl& sender);
    void Button1MouseMove(vcl::TControl& sender, int x, int y);
    void WndImageMouseMove(vcl::TControl& sender, int x, int y);

private:
    std::vector<skin::PictureButton> buttons_;
};

// Opens a message window with the text, shows it modally and releases it.
void ShowMessageWindow(const std::wstring& text);
