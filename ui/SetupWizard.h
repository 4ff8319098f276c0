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
#include "cleaning/locations/Locations.h"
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

    // False when the wizard is created, set when the "Start with Windows"
    // box changes state, by the user's click or by the preset of page 2's
    // next arrow: page 3's "Apply" then reports the saving.
    bool StartupChanged = false;

    void LoadCategoryBoxes();

    // The page in front.
    wizard::Page ActivePage() const { return page_; }

    // For the checks of layout, texts and light: the page's panel, its
    // labels with their names (its button's caption included), the title's,
    // the boxes and the pictures that act as buttons.
    wingui::PagePanel& Panel(wizard::Page page);
    NamedLabels PageLabels(wizard::Page page);
    NamedLabels Labels() { return {{"ActionLabel", &actionLabel_}}; }
    const skin::ButtonControls& PageButton(wizard::Page page) const;
    const wingui::CheckBox& Box(int category) const { return categoryBoxes_.at(category - 1); }
    const wingui::CheckBox& StartupBox() const { return startWithWindowsBox_; }
    // The back arrow of page 2 or 3, the next arrow of page 2.
    const wingui::Image& Arrow(wizard::Page page, wizard::Move move) const;
    const wingui::Image& CloseCross() const { return closeCross_; }

protected:
    // Esc closes the wizard as its close button does, Enter presses the
    // page's button ("Next" or "Apply"), or follows a focused Details link;
    // Tab and Space work the focus.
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
    skin::ButtonControls& ButtonOf(wizard::Page page);  // the page's "Next" or "Apply"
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
    wingui::Image closeCross_;  // the cross on the title band
    // The pages lie on top of each other; the one in front is shown.
    wingui::PagePanel startupPage_;
    wingui::PagePanel categoriesPage_;
    wingui::PagePanel welcomePage_;

    // The welcome page.
    wingui::Image welcomeBackground_;
    wingui::Image welcomeLogo_;
    wingui::Label welcomeTitle_;
    wingui::Label welcomeIntro_;
    wingui::Label welcomePerformance_;
    wingui::Label welcomePrivacy_;
    wingui::Label welcomeQuickShutdown_;
    wingui::Label welcomeClosing_;
    skin::ButtonControls nextButton_;

    // The categories page: a box and a "Details" link per category, index
    // category - 1.
    wingui::Image categoriesBackground_;
    wingui::Label categoriesInstruction_;
    std::array<wingui::CheckBox, kCategoryCount> categoryBoxes_;
    std::array<wingui::Label, kCategoryCount> detailsLinks_;
    wingui::Label removalNote_;
    wingui::Image categoriesBackArrow_;
    wingui::Image categoriesNextArrow_;
    skin::ButtonControls categoriesApplyButton_;

    // The start-up page.
    wingui::Image startupBackground_;
    wingui::Label startupAdvice_;
    wingui::CheckBox startWithWindowsBox_;
    wingui::Image startupBackArrow_;
    skin::ButtonControls startupApplyButton_;

    wizard::Page page_ = wizard::Page::Welcome;
    // One picture button per page, each its own highlight group.
    std::vector<skin::PictureButton> welcomeButtons_, categoriesButtons_, startupButtons_;
};

// Creates the wizard, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowWizard(Settings& settings, const Locations& where, WizardCalls calls = SystemWizardCalls());
