/*
 * Builds the About window and handles its two links. The constructor creates the skinned window
 * first, then adds the button, texts, links, logo and name to it, and sets the focus stops last. A
 * click on either link ends in OpenPage, which goes through the shell calls given to the
 * constructor, so a caller can hand in its own. The product's texts and the pages opened come from
 * the constants in product.
 */
#include "ui/AboutWindow.h"

#include "resources/Art.h"
#include "base/Product.h"
#include "base/ExternalNames.h"

namespace {

// The window's own font, used by every label without one of its own.
wingui::FontStyle WindowFont() { return SkinFont(11, false); }

wingui::FontStyle LinkFont() {
    wingui::FontStyle font = SkinFont(11, false, wingui::kBlue);
    font.Underline = true;
    return font;
}

}  // namespace

AboutWindow::AboutWindow(ShellCalls shell) : OneButtonWindow({32, std::nullopt}), shell_(shell) {
    CreateSkinned(external::kAboutWindowClass, L"About", ART_SKIN_ABOUT);
    // The button's three parts do not overlap the texts, so adding them
    // together keeps the drawing and hit-testing of the designed order.
    AddPictureButton(closeButton_, 144, 196, L"Close");
    AddTexts();
    AddLinks();
    AddActionLabel(16, L"About");

    logo_.SetBounds(24, 64, 72, 72);
    logo_.SetPicture(wingui::Bitmap::FromResource(ART_LOGO));
    AddControl(logo_);

    nameLabel_.SetBounds(120, 32, 0, 0);
    nameLabel_.Font = SkinFont(19, true);
    nameLabel_.SetAutoSize(true);
    nameLabel_.SetCaption(product::kName);
    AddControl(nameLabel_);

    BindCloseButtonAndCutOutline();
    // The captions beside the links are not stops themselves, so their words are passed with the
    // links to say what each address is.
    SetStopsBeforeButton({TextStop(nameLabel_), LinkStop(siteLink_, L"Internet:"), LinkStop(emailLink_, L"E-mail:")});
}

// The body runs before the member controls are destroyed, so the window handle goes while the
// labels and the logo still exist.
AboutWindow::~AboutWindow() { DestroyHandle(); }

// The pointers lead to members of this window, so the list must not be used after the window is
// released.
SkinnedWindow::NamedLabels AboutWindow::Labels() {
    return {
        {"ActionLabel", &actionLabel_},     {"NameLabel", &nameLabel_},
        {"VersionLabel", &versionLabel_},   {"CopyrightLabel", &copyrightLabel_},
        {"LicenseLabel", &licenseLabel_},   {"SiteCaption", &siteCaption_},
        {"SiteLink", &siteLink_},           {"EmailCaption", &emailCaption_},
        {"EmailLink", &emailLink_},         {"CloseButton", &closeButton_.caption},
    };
}

void AboutWindow::AddTexts() {
    versionLabel_.SetBounds(188, 60, 0, 0);
    versionLabel_.Font = WindowFont();
    versionLabel_.Alignment = wingui::TextAlign::Center;
    versionLabel_.VerticalCentre = true;
    versionLabel_.SetAutoSize(true);
    versionLabel_.SetCaption(product::kVersionText);
    AddControl(versionLabel_);

    // Copyright and licence share one centred column below the name.
    wingui::Label* lines[] = {&copyrightLabel_, &licenseLabel_};
    const wchar_t* texts[] = {product::kCopyright, product::kLicence};
    for (int i = 0; i < 2; ++i) {
        lines[i]->SetBounds(104, 82 + 18 * i, 241, 13);
        lines[i]->Font = WindowFont();
        lines[i]->Alignment = wingui::TextAlign::Center;
        lines[i]->SetCaption(texts[i]);
        AddControl(*lines[i]);
    }
}

void AboutWindow::AddLinks() {
    // Captions end at x 164 whatever the font's widths, the links start at 172.
    struct Row {
        wingui::Label& caption;
        const wchar_t* captionText;
        wingui::Label& link;
        const wchar_t* linkText;
        int top;
        void (AboutWindow::*click)();
    };
    const Row rows[] = {
        {siteCaption_, L"Internet:", siteLink_, product::kSiteHost, 130, &AboutWindow::OnSiteLinkClick},
        {emailCaption_, L"E-mail:", emailLink_, product::kSupportEmail, 154, &AboutWindow::OnEmailLinkClick},
    };
    for (const Row& row : rows) {
        row.link.SetBounds(172, row.top, 0, 0);
        row.link.Font = LinkFont();
        row.link.Cursor = wingui::CursorShape::Hand;
        row.link.VerticalCentre = true;
        row.link.SetAutoSize(true);
        row.link.SetCaption(row.linkText);
        // The member pointer is copied into a local because rows ends with this method, while the
        // click comes later. Capturing row by reference would leave the handler with a dangling
        // reference.
        auto click = row.click;
        row.link.OnClick = [this, click](wingui::Control&) { (this->*click)(); };
        AddControl(row.link);
    }
    // A second pass, since the captions are added after both links and in the reverse order of the
    // table. The order of the AddControl calls settles drawing and hit-testing, so merging the
    // loops would change it.
    for (const Row& row : rows) {
        row.caption.SetBounds(164 - 64, row.top, 64, 13);
        row.caption.Font = WindowFont();
        row.caption.Alignment = wingui::TextAlign::Right;
        row.caption.VerticalCentre = true;
        row.caption.SetCaption(row.captionText);
    }
    AddControl(emailCaption_);
    AddControl(siteCaption_);
}

void AboutWindow::OpenPage(const wchar_t* url) {
    shell_.ShellExecute(Handle(), L"", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void AboutWindow::OnSiteLinkClick() { OpenPage(product::kHomePageUrl); }

// The label shows the support address, but a click opens the support page:
// no mail program is started.
void AboutWindow::OnEmailLinkClick() { OpenPage(product::kSupportPageUrl); }


void ShowAbout(ShellCalls shell) {
    wingui::Window::ShowModalThenRelease(std::make_unique<AboutWindow>(shell));
}
