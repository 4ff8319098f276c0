// The About window: the product's name, version, copyright and licence, and
// two links to the maker's web site.
#pragma once

#include "ui/ShellCalls.h"
#include "ui/skin/SkinnedWindow.h"

class AboutWindow : public OneButtonWindow {
public:
    // The links are opened through the shell calls given.
    explicit AboutWindow(ShellCalls shell = SystemShellCalls());
    ~AboutWindow() override;

    // Every label with its name, the button's caption included.
    NamedLabels Labels();
    const wingui::Image& Logo() const { return logo_; }

private:
    void OnSiteLinkClick();
    void OnEmailLinkClick();
    void AddTexts();
    void AddLinks();
    // Opens a page of the maker's site in the user's browser; the result is ignored.
    void OpenPage(const wchar_t* url);

    ShellCalls shell_;
    wingui::Image logo_;
    wingui::Label nameLabel_;
    wingui::Label versionLabel_;
    wingui::Label copyrightLabel_;
    wingui::Label licenseLabel_;
    // "Internet:" with the site's address, "E-mail:" with the support address.
    wingui::Label siteCaption_;
    wingui::Label siteLink_;
    wingui::Label emailCaption_;
    wingui::Label emailLink_;
};

// Creates the About window, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowAbout(ShellCalls shell = SystemShellCalls());
