// The About window: the product's name, version, copyright and licence, and
// two links to the maker's web site.
#pragma once

#include "ui/CategoryInfoWindow.h"
#include "ui/skin/SkinnedWindow.h"

class AboutWindow : public OneButtonWindow {
public:
    // The links are opened through the shell calls given.
    explicit AboutWindow(ShellCalls shell = SystemShellCalls());
    ~AboutWindow() override;

    wingui::Image LogoImage;
    wingui::Label NameLabel;
    wingui::Label VersionLabel;
    wingui::Label CopyrightLabel;
    wingui::Label LicenseLabel;
    // "Internet:" with the site's address, "E-mail:" with the support address.
    wingui::Label SiteCaption;
    wingui::Label SiteLink;
    wingui::Label EmailCaption;
    wingui::Label EmailLink;

private:
    void OnSiteLinkClick();
    void OnEmailLinkClick();
    void AddTexts();
    void AddLinks();
    // Opens a page of the maker's site in the user's browser; the result is ignored.
    void OpenPage(const wchar_t* url);

    ShellCalls shell_;
};

// Creates the About window, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowAbout(ShellCalls shell = SystemShellCalls());
