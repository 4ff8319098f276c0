#include "ui/Unit3.h"

#include "resources/Art.h"
#include "ui/Product.h"
#include "ui/Unit4b.h"

namespace {

// The window's own font, used by every label without one of its own.
vcl::TFont WindowFont() { return SkinFont(11, false); }

vcl::TFont LinkFont() {
    vcl::TFont font = SkinFont(11, false, vcl::clBlue);
    font.Underline = true;
    return font;
}

// Opens a page of the maker's site in the user's browser; the result is ignored.
void OpenPage(HWND owner, const wchar_t* url) {
    ShellApi.ShellExecute(owner, L"", url, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

TForm3::TForm3() : TSingleButtonForm({32, std::nullopt}) {
    CreateSkinned(L"TForm3", L"About", ART_SKIN_ABOUT);
    // The button's three parts do not overlap the texts, so adding them
    // together keeps the drawing and hit-testing of the designed order.
    AddPictureButton(Button1A, Button1B, Button1Label, 144, 196, L"Close");
    AddTexts();
    AddLinks();
    AddActionLabel(16, L"About");

    LogoImage.SetBounds(24, 64, 72, 72);
    LogoImage.SetPicture(vcl::TBitmap::FromResource(ART_LOGO));
    AddControl(LogoImage);

    Label1a.SetBounds(120, 32, 0, 0);
    Label1a.Font = SkinFont(19, true);
    Label1a.SetAutoSize(true);
    Label1a.SetCaption(product::kName);
    AddControl(Label1a);

    BindButton1AndCreate();
}

TForm3::~TForm3() { DestroyHandle(); }

void TForm3::AddTexts() {
    VersionLabel.SetBounds(188, 60, 0, 0);
    VersionLabel.Font = WindowFont();
    VersionLabel.Alignment = vcl::TAlignment::Center;
    VersionLabel.VerticalCentre = true;
    VersionLabel.SetAutoSize(true);
    VersionLabel.SetCaption(product::kVersionText);
    AddControl(VersionLabel);

    // Copyright and licence share one centred column below the name.
    vcl::TLabel* lines[] = {&Label1b, &LicenseLabel};
    const wchar_t* texts[] = {product::kCopyright, product::kLicence};
    for (int i = 0; i < 2; ++i) {
        lines[i]->SetBounds(104, 82 + 18 * i, 241, 13);
        lines[i]->Font = WindowFont();
        lines[i]->Alignment = vcl::TAlignment::Center;
        lines[i]->SetCaption(texts[i]);
        AddControl(*lines[i]);
    }
}

void TForm3::AddLinks() {
    // Captions end at x 164 whatever the font's widths, the links start at 172.
    struct Row {
        vcl::TLabel& caption;
        const wchar_t* captionText;
        vcl::TLabel& link;
        const wchar_t* linkText;
        int top;
        void (TForm3::*click)(vcl::TControl&);
    };
    const Row rows[] = {
        {Label3a, L"Internet:", Label3b, product::kSiteHost, 130, &TForm3::Label3bClick},
        {Label4a, L"E-mail:", Label4b, product::kSupportEmail, 154, &TForm3::Label4bClick},
    };
    for (const Row& row : rows) {
        row.link.SetBounds(172, row.top, 0, 0);
        row.link.Font = LinkFont();
        row.link.Cursor = vcl::TCursor::HandPoint;
        row.link.VerticalCentre = true;
        row.link.SetAutoSize(true);
        row.link.SetCaption(row.linkText);
        auto click = row.click;
        row.link.OnClick = [this, click](vcl::TControl& sender) { (this->*click)(sender); };
        AddControl(row.link);
    }
    for (const Row& row : rows) {
        row.caption.SetBounds(164 - 64, row.top, 64, 13);
        row.caption.Font = WindowFont();
        row.caption.Alignment = vcl::TAlignment::Right;
        row.caption.VerticalCentre = true;
        row.caption.SetCaption(row.captionText);
    }
    AddControl(Label4a);
    AddControl(Label3a);
}

void TForm3::Label3bClick(vcl::TControl&) { OpenPage(Handle(), product::kHomePageUrl); }

// The label shows the support address, but a click opens the support page:
// no mail program is started.
void TForm3::Label4bClick(vcl::TControl&) { OpenPage(Handle(), product::kSupportPageUrl); }


void ShowAbout() {
    auto form = std::make_unique<TForm3>();
    form->ShowModal();
    vcl::TForm::Release(std::move(form));
}
