// The setup wizard: three pages stacked in one skinned window. Page 1
// welcomes the user, page 2 chooses the categories that are cleaned and
// saves the mask, page 3 chooses whether the program starts with Windows and
// saves both.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/SettingsStore.h"
#include "ui/WizardRules.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/CheckBox.h"
#include "wingui/PagePanel.h"

// What the wizard opens besides itself, handed to it so that tests can watch
// it without a modal window in the way.
struct WizardCalls {
    void (*ShowMessage)(const std::wstring& text);
    void (*ShowCategoryInfo)(int category, const std::wstring& title);
};
// The real windows.
WizardCalls SystemWizardCalls();

class SetupWizard : public SkinnedWindow {
public:
    // The pages show and save these settings, which outlive the wizard.
    explicit SetupWizard(Settings& settings, WizardCalls calls = SystemWizardCalls());
    ~SetupWizard() override;

    wingui::Image TopButton;
    wingui::PagePanel Panel3;
    wingui::PagePanel Panel2;
    wingui::PagePanel Panel1;

    // Page 1.
    wingui::Image Panel1WndImage;
    wingui::Image Panel1Image1;
    wingui::Label Panel1Label1;
    wingui::Label Panel1Label2;
    wingui::Label Panel1Label3;
    wingui::Label Panel1Label4;
    wingui::Label Panel1Label5;
    wingui::Label Panel1Label6;
    wingui::Image Panel1Button1B;
    wingui::Image Panel1Button1A;
    wingui::Label Panel1Button1Label;

    // Page 2.
    wingui::Image Panel2WndImage;
    wingui::Label Panel2InfoLabel;
    wingui::CheckBox Panel2Check1, Panel2Check2, Panel2Check3, Panel2Check4, Panel2Check5, Panel2Check6,
        Panel2Check7;
    wingui::Label Panel2Label1, Panel2Label2, Panel2Label3, Panel2Label4, Panel2Label5, Panel2Label6, Panel2Label7;
    wingui::Label Panel2Label8;
    wingui::Image Panel2BackImage;
    wingui::Image Panel2NextImage;
    wingui::Image Panel2Button1B;
    wingui::Image Panel2Button1A;
    wingui::Label Panel2Button1Label;

    // Page 3.
    wingui::Image Panel3WndImage;
    wingui::Label Panel3Label1;
    wingui::CheckBox Panel3Check1;
    wingui::Image Panel3BackImage;
    wingui::Image Panel3Button1B;
    wingui::Image Panel3Button1A;
    wingui::Label Panel3Button1Label;

    // False when the wizard is created, set by every click event of the
    // "Start with Windows" box: page 3's "Apply" then reports the saving.
    bool StartupChanged = false;

    void CreateForm();
    void Panel2Enter();

    void TopButtonClick(wingui::Control& sender);
    void OnWelcomeNext(wingui::Control& sender);
    void Panel2BackImageClick(wingui::Control& sender);
    void Panel2NextImageClick(wingui::Control& sender);
    void Panel3BackImageClick(wingui::Control& sender);
    void OnCategoriesApply(wingui::Control& sender);
    void OnStartupApply(wingui::Control& sender);
    void Panel3Check1Click(wingui::CheckBox& sender);
    void Panel2LabelClick(wingui::Control& sender);

    void Panel1Button1MouseMove(wingui::Control& sender, int x, int y);
    void Panel2Button1MouseMove(wingui::Control& sender, int x, int y);
    void Panel3Button1MouseMove(wingui::Control& sender, int x, int y);
    void Panel1WndImageMouseMove(wingui::Control& sender, int x, int y);
    void Panel2WndImageMouseMove(wingui::Control& sender, int x, int y);
    void Panel3WndImageMouseMove(wingui::Control& sender, int x, int y);

    // The page in front.
    wizard::Page ActivePage() const { return page_; }

protected:
    // Esc closes the wizard as its close button does.
    bool DialogKey(WPARAM key) override;

private:
    void BuildPage1();
    void BuildPage2();
    void BuildPage3();
    void CentreOnScreen();
    void Go(wizard::Move move);
    void ShowPage(wizard::Page page);
    wingui::CheckBox* CategoryBox(int category);
    wingui::Label* DetailsLink(int category);

    // The arrows light up under the pointer like the buttons: each keeps its
    // normal and lit picture.
    struct LitArrow {
        wingui::Image* image;
        std::shared_ptr<const wingui::Graphic> normal, lit;
    };
    void MakeArrowLight(wingui::Image& arrow);
    // Lights the one arrow (none for nullptr); the others go out.
    void LightArrow(const wingui::Image* arrow);
    // Every button and arrow of every page back to normal.
    void RestoreAll();

    Settings& settings_;
    WizardCalls calls_;
    std::vector<LitArrow> arrows_;
    wizard::Page page_ = wizard::Page::Welcome;
    // One picture button per page, each its own highlight group.
    std::vector<skin::PictureButton> page1Buttons_, page2Buttons_, page3Buttons_;
};

// Creates the wizard, shows it modally and releases it. The callers keep
// WizardOpen set around the call.
void ShowWizard(Settings& settings, WizardCalls calls = SystemWizardCalls());
