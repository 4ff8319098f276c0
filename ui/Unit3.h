// The About window: the product's name, version, copyright and licence, and
// two links to the maker's web site.
#pragma once

#include "ui/Skin.h"

class TForm3 : public TSkinForm {
public:
    TForm3();
    ~TForm3() override;

    vcl::TImage LogoImage;
    vcl::TLabel VersionLabel;
    vcl::TLabel LicenseLabel;
    vcl::TLabel Label1a;
    vcl::TLabel Label1b;
    vcl::TLabel Label3a;
    vcl::TLabel Label3b;
    vcl::TLabel Label4a;
    vcl::TLabel Label4b;
    vcl::TImage Button1A;
    vcl::TImage Button1B;
    vcl::TLabel Button1Label;

    void CreateForm();
    void Label3bClick(vcl::TControl& sender);
    void Label4bClick(vcl::TControl& sender);
    void Button1Click(vcl::TControl& sender);
    void Button1MouseMove(vcl::TControl& sender, int x, int y);
    void WndImageMouseMove(vcl::TControl& sender, int x, int y);

private:
    void AddTexts();
    void AddLinks();
    std::vector<skin::PictureButton> buttons_;
};

// Creates the About window, shows it modally and releases it. The caller
// keeps AboutOpen set around the call.
void ShowAbout();
