// The setup wizard: three pages stacked in one skinned window. Page 1
// welcomes the user, page 2 chooses the categories that are cleaned and
// saves the mask, page 3 chooses whether the program starts with Windows and
// saves both.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "ui/WizardRules.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/CheckBox.h"
#include "cleaning/Locations.h"
#include "wingui/PagePanel.h"

// What the wizard opens besides itself, handed to it so that tests can watch
// it without a modal window in the way.
struct WizardCalls {
    void (*ShowMessage)(const std::wstring& text);
    void (*ShowCategoryInfo)(int category, const std::wstring& title, const Locations& where);
};
// The real windows.
WizardCalls SystemWizardCalls();

class SetupWizard : public SkinnedWindow {
public:
    // The pages show and save these settings; the category information
    // links open the locations. Both outlive the wizard.
    SetupWizard(Settings& settings, const Locations& where, WizardCalls calls = SystemWizardCalls());
    ~SetupWizard() override;

    wingui::Image CloseCross;  // the cross on the title band
    // The pages lie on top of each other; the one in front is shown.
    wingui::PagePanel StartupPage;
    wingui::PagePanel CategoriesPage;
    wingui::PagePanel WelcomePage;

    // The welcome page.
    wingui::Image WelcomeBackground;
    wingui::Image WelcomeLogo;
    wingui::Label WelcomeTitle;
    wingui::Label WelcomeIntro;
    wingui::Label WelcomePerformance;
    wingui::Label WelcomePrivacy;
    wingui::Label WelcomeQuickShutdown;
    wingui::Label WelcomeClosing;
    skin::ButtonControls NextButton;

    // The categories page: a box and a "Details" link per category, index
    // category - 1.
    wingui::Image CategoriesBackground;
    wingui::Label CategoriesInstruction;
    std::array<wingui::CheckBox, kCategoryCount> CategoryBoxes;
    std::array<wingui::Label, kCategoryCount> DetailsLinks;
    wingui::Label RemovalNote;
    wingui::Image CategoriesBackArrow;
    wingui::Image CategoriesNextArrow;
    skin::ButtonControls CategoriesApplyButton;

    // The start-up page.
    wingui::Image StartupBackground;
    wingui::Label StartupAdvice;
    wingui::CheckBox StartWithWindowsBox;
    wingui::Image StartupBackArrow;
    skin::ButtonControls StartupApplyButton;

    // False when the wizard is created, set when the "Start with Windows"
    // box changes state, by the user's click or by the preset of page 2's
    // next arrow: page 3's "Apply" then reports the saving.
    bool StartupChanged = false;

    void LoadCategoryBoxes();

    // The page in front.
    wizard::Page ActivePage() const { return page_; }

protected:
    // Esc closes the wizard as its close button does, Enter presses the
    // page's button ("Next" or "Apply"); Tab and Space work the focus.
    // Alt+F4 closes it as the close button does, the default of a skinned window.
    bool DialogKey(WPARAM key, bool repeat) override;

private:
    const Locations& where_;

    // What the page's button does: "Next" on page 1, "Apply" on pages 2 and 3.
    void OnWelcomeNext();
    void OnCategoriesApply();
    void OnStartupApply();
    void OnDetailsLinkClick(int category);
    // Sets the box to the autostart setting; a change of its state counts
    // as a change of the choice, as the user's click does.
    void PresetStartWithWindowsBox();
    void PressPageButton(wizard::Page page);

    void BuildWelcomePage();
    void BuildCategoriesPage();
    void BuildStartupPage();
    void CentreOnScreen();
    void Go(wizard::Move move);
    void ShowPage(wizard::Page page);
    // The focus stops of the page in front, the focus on its button.
    void SetPageStops(wizard::Page page);
    skin::ButtonControls& PageButton(wizard::Page page);
    wingui::CheckBox* CategoryBox(int category);
    wingui::Label* DetailsLink(int category);

    // Every page's button back to normal. The arrows and the close cross
    // have no lit face.
    void RestoreAll();
    // The saving of the "Apply" buttons; false when a write failed.
    bool SaveCategoryBoxes();  // the categories page's boxes as the mask
    bool SaveStartupChoice();
    // Shows what an "Apply" tells (wizard::SavingMessage).
    void TellSaving(bool saved, bool reported);
    // The page's one picture button at the foot of the page, lit under the
    // pointer as the only member of its group.
    void AddPageButton(wingui::PagePanel& page, wingui::Image& background, skin::ButtonControls& button,
                       std::vector<skin::PictureButton>& group, const wchar_t* text, wizard::Page owner);

    Settings& settings_;
    WizardCalls calls_;
    wizard::Page page_ = wizard::Page::Welcome;
    // One picture button per page, each its own highlight group.
    std::vector<skin::PictureButton> welcomeButtons_, categoriesButtons_, startupButtons_;
};

// Creates the wizard, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowWizard(Settings& settings, const Locations& where, WizardCalls calls = SystemWizardCalls());
