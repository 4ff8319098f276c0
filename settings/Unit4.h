// The setup wizard: three pages stacked in one skinned window. Page 1
// welcomes the user, page 2 chooses the categories that are cleaned and
// saves the mask, page 3 chooses whether the program starts with Windows and
// saves both.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "settings/WizardRules.h"
#include "ui/Skin.h"
#include "ui/vcl/CheckBox.h"
#include "ui/vcl/Panel.h"

// Set to false when a wizard is created, to true by every click event of
// the "Start with Windows" box.
extern bool StartupChanged;

class TForm4 : public TSkinForm {
public:
    TForm4();
    ~TForm4() override;

    vcl::TImage TopButton;
    vcl::TPanel Panel3;
    vcl::TPanel Panel2;
    vcl::TPanel Panel1;

    // Page 1.
    vcl::TImage Panel1WndImage;
    vcl::TImage Panel1Image1;
    vcl::TLabel Panel1Label1;
    vcl::TLabel Panel1Label2;
    vcl::TLabel Panel1Label3;
    vcl::TLabel Panel1Label4;
    vcl::TLabel Panel1Label5;
    vcl::TLabel Panel1Label6;
    vcl::TImage Panel1Button1B;
    vcl::TImage Panel1Button1A;
    vcl::TLabel Panel1Button1Label;

    // Page 2.
    vcl::TImage Panel2WndImage;
    vcl::TLabel Panel2InfoLabel;
    vcl::TCheckBox Panel2Check1, Panel2Check2, Panel2Check3, Panel2Check4, Panel2Check5, Panel2Check6,
        Panel2Check7;
    vcl::TLabel Panel2Label1, Panel2Label2, Panel2Label3, Panel2Label4, Panel2Label5, Panel2Label6, Panel2Label7;
    vcl::TLabel Panel2Label8;
    vcl::TImage Panel2BackImage;
    vcl::TImage Panel2NextImage;
    vcl::TImage Panel2Button1B;
    vcl::TImage Panel2Button1A;
    vcl::TLabel Panel2Button1Label;

    // Page 3.
    vcl::TImage Panel3WndImage;
    vcl::TLabel Panel3Label1;
    vcl::TCheckBox Panel3Check1;
    vcl::TImage Panel3BackImage;
    vcl::TImage Panel3Button1B;
    vcl::TImage Panel3Button1A;
    vcl::TLabel Panel3Button1Label;

    void CreateForm();
    void Panel2Enter();

    void TopButtonClick(vcl::TControl& sender);
    void Panel1Button1Click(vcl::TControl& sender);
    void Panel2BackImageClick(vcl::TControl& sender);
    void Panel2NextImageClick(vcl::TControl& sender);
    void Panel3BackImageClick(vcl::TControl& sender);
    void Panel2Button1Click(vcl::TControl& sender);
    void Panel3Button1Click(vcl::TControl& sender);
    void Panel3Check1Click(vcl::TCheckBox& sender);
    void Panel2LabelClick(vcl::TControl& sender);

    void Panel1Button1MouseMove(vcl::TControl& sender, int x, int y);
    void Panel2Button1MouseMove(vcl::TControl& sender, int x, int y);
    void Panel3Button1MouseMove(vcl::TControl& sender, int x, int y);
    void Panel1WndImageMouseMove(vcl::TControl& sender, int x, int y);
    void Panel2WndImageMouseMove(vcl::TControl& sender, int x, int y);
    void Panel3WndImageMouseMove(vcl::TControl& sender, int x, int y);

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
    vcl::TCheckBox* CategoryBox(int category);
    vcl::TLabel* DetailsLink(int category);

    // The arrows light up under the pointer like the buttons: each keeps its
    // normal and lit picture.
    struct LitArrow {
        vcl::TImage* image;
        std::shared_ptr<const vcl::TGraphic> normal, lit;
    };
    void MakeArrowLight(vcl::TImage& arrow);
    // Lights the one arrow (none for nullptr); the others go out.
    void LightArrow(const vcl::TImage* arrow);
    // Every button and arrow of every page back to normal.
    void RestoreAll();

    std::vector<LitArrow> arrows_;
    wizard::Page page_ = wizard::Page::Welcome;
    // One picture button per page, each its own highlight group.
    std::vector<skin::PictureButton> page1Buttons_, page2Buttons_, page3Buttons_;
};

// What the wizard opens besides itself, reached through this table so that
// tests can watch it without a modal window in the way.
struct WizardCalls {
    void (*ShowMessage)(const std::wstring& text);
    void (*ShowCategoryInfo)(int category, const std::wstring& title);
};
WizardCalls SystemWizardCalls();
extern WizardCalls WizardApi;

// Creates the wizard, shows it modally and releases it. The callers keep
// WizardOpen set around the call.
void ShowWizard();
