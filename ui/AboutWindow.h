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
    wingui::Label VersionLabel;
    wingui::Label LicenseLabel;
    wingui::Label Label1a;
    wingui::Label Label1b;
    wingui::Label Label3a;
    wingui::Label Label3b;
    wingui::Label Label4a;
    wingui::Label Label4b;

    void Label3bClick(wingui::Control& sender);
    void Label4bClick(wingui::Control& sender);

private:
    void AddTexts();
    void AddLinks();
    // Opens a page of the maker's site in the user's browser; the result is ignored.
    void OpenPage(const wchar_t* url);

    ShellCalls shell_;
};

// Creates the About window, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowAbout(ShellCalls shell = SystemShellCalls());
