// The About window: the product's name, version, copyright and licence, and
// two links to the maker's web site.
#pragma once

#include "ui/Skin.h"

class TForm3 : public TSingleButtonForm {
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

    void Label3bClick(vcl::TControl& sender);
    void Label4bClick(vcl::TControl& sender);

private:
    void AddTexts();
    void AddLinks();
};

// Creates the About window, shows it modally and releases it. The caller
// keeps AboutOpen set around the call.
void ShowAbout();
