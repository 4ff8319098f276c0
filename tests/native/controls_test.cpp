// Windowless controls routed by their form, and the picture-button highlight
// rules of the skinned windows, on a cleaner-window-like layout.
#include <gtest/gtest.h>

#include <string>

#include "cleaning/Categories.h"
#include "ui/skin/SkinOutline.h"
#include "wingui/Controls.h"

namespace {

class FakeHost : public wingui::ControlHost {
public:
    void InvalidateArea(const wingui::Rect&) override { ++invalidations; }
    wingui::Size TextExtent(const wingui::Label& label) override {
        return {6 * static_cast<int>(label.Caption().size()), 15};
    }
    int invalidations = 0;
};

// Background, then three picture buttons as the cleaner window lays them
// out: highlighted picture below the normal one, caption on top.
class ThreeButtons : public ::testing::Test {
protected:
    void SetUp() override {
        background.SetBounds(0, 0, 500, 320);
        host.AddControl(background);
        const int lefts[3] = {48, 192, 328};
        for (int k = 0; k < 3; ++k) {
            hot[k].SetBounds(lefts[k], 282, 116, 26);
            hot[k].SetVisible(false);
            normal[k].SetBounds(lefts[k], 282, 116, 26);
            caption[k].SetBounds(lefts[k] + 13, 287, 90, 14);
            host.AddControl(hot[k]);
            host.AddControl(normal[k]);
            host.AddControl(caption[k]);
            group.push_back({&normal[k], &hot[k], &caption[k]});
        }
        for (size_t k = 0; k < 3; ++k)
            skin::BindPictureButton(
                group[k], [this, k](wingui::Control&) { clicks += std::to_string(k + 1); },
                [this, k](wingui::Control&, int, int) { skin::HoverButton(group, k); });
        background.OnMouseMove = [this](wingui::Control&, int, int) { skin::RestoreButtons(group); };
    }
    // "N" normal, "H" lit, "?" for a broken pair (both or neither shown).
    std::string State() const {
        std::string s;
        for (int k = 0; k < 3; ++k) {
            if (normal[k].Visible() == hot[k].Visible()) s += '?';
            else s += hot[k].Visible() ? 'H' : 'N';
        }
        return s;
    }

    FakeHost host;
    wingui::Image background;
    wingui::Image normal[3], hot[3];
    wingui::Label caption[3];
    std::vector<skin::PictureButton> group;
    std::string clicks;
};

TEST_F(ThreeButtons, MovingFromButtonOneToButtonTwoAcrossTheBackground) {
    EXPECT_EQ(State(), "NNN");
    host.MouseMove(60, 290);  // over button 1's normal picture
    EXPECT_EQ(State(), "HNN");
    host.MouseMove(70, 290);  // now over its highlighted picture
    EXPECT_EQ(State(), "HNN");
    host.MouseMove(100, 292);  // over its caption
    EXPECT_EQ(State(), "HNN");
    host.MouseMove(175, 290);  // the gap between the buttons: background
    EXPECT_EQ(State(), "NNN") << "button 1 goes out on the first movement over the background";
    host.MouseMove(193, 283);  // first movement over button 2
    EXPECT_EQ(State(), "NHN");
}

TEST_F(ThreeButtons, ALitButtonStaysLitUntilTheMouseMovesOverSomethingElse) {
    host.MouseMove(200, 300);
    EXPECT_EQ(State(), "NHN");
    // Leaving the window is not tracked: nothing arrives, nothing changes.
    EXPECT_EQ(State(), "NHN");
    // Straight from button 2 to button 3: 2 goes out, 3 lights up.
    host.MouseMove(330, 300);
    EXPECT_EQ(State(), "NNH");
    // Anything that lit two buttons at once is restored by the next hover.
    hot[0].SetVisible(true);
    normal[0].SetVisible(false);
    host.MouseMove(200, 300);
    EXPECT_EQ(State(), "NHN");
}

TEST_F(ThreeButtons, ClicksReachTheButtonFromEveryPartAndOnlyOnPressAndReleaseOverIt) {
    auto click = [this](int x, int y) {
        host.MouseMove(x, y);
        host.MouseDown(x, y);
        host.MouseUp(x, y);
    };
    click(50, 284);    // normal picture (lights up first, so the press lands on the highlighted one)
    click(100, 292);   // caption
    click(340, 300);   // button 3
    EXPECT_EQ(clicks, "113");

    host.MouseDown(200, 290);  // pressed on button 2, released on the background
    host.MouseUp(20, 20);
    host.MouseDown(20, 20);  // pressed on the background, released on button 2
    host.MouseUp(200, 290);
    EXPECT_EQ(clicks, "113");
    EXPECT_EQ(host.CursorAt(200, 290), wingui::CursorShape::Hand);
    EXPECT_EQ(host.CursorAt(20, 20), wingui::CursorShape::Arrow);
}

TEST_F(ThreeButtons, DisabledButtonTakesNoInputAndNeverLightsUp) {
    for (wingui::Control* part : {static_cast<wingui::Control*>(&normal[1]), static_cast<wingui::Control*>(&hot[1]),
                                static_cast<wingui::Control*>(&caption[1])})
        part->SetEnabled(false);
    host.MouseMove(60, 290);
    EXPECT_EQ(State(), "HNN");
    // Movement over the disabled button reaches the background below it.
    host.MouseMove(200, 290);
    EXPECT_EQ(State(), "NNN");
    EXPECT_EQ(host.ControlAt(200, 290), &background);
    host.MouseDown(200, 290);
    host.MouseUp(200, 290);
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(host.CursorAt(200, 290), wingui::CursorShape::Arrow);
}

TEST(Controls, HiddenControlsLetTheMouseThroughAndChangesRepaint) {
    FakeHost host;
    wingui::Image below, above;
    below.SetBounds(0, 0, 10, 10);
    above.SetBounds(5, 5, 10, 10);
    host.AddControl(below);
    host.AddControl(above);
    EXPECT_EQ(host.ControlAt(6, 6), &above);
    EXPECT_EQ(host.ControlAt(4, 4), &below);
    EXPECT_EQ(host.ControlAt(15, 15), nullptr) << "right and bottom edges are outside";

    int before = host.invalidations;
    above.SetVisible(false);
    EXPECT_GT(host.invalidations, before);
    EXPECT_EQ(host.ControlAt(6, 6), &below);
    before = host.invalidations;
    above.SetVisible(false);
    EXPECT_EQ(host.invalidations, before) << "no repaint when nothing changes";

    int seenX = -1, seenY = -1;
    below.OnMouseMove = [&](wingui::Control&, int x, int y) { seenX = x, seenY = y; };
    host.MouseMove(7, 3);
    EXPECT_EQ(seenX, 7);
    EXPECT_EQ(seenY, 3);
}

TEST(Controls, AutoSizedLabelFollowsItsText) {
    FakeHost host;
    wingui::Label label;
    label.SetBounds(16, 4, 1, 1);
    label.SetAutoSize(true);
    label.SetCaption(L"About");
    host.AddControl(label);  // sized when it joins its form
    EXPECT_EQ(label.Width(), 30);
    EXPECT_EQ(label.Height(), 15);
    label.SetCaption(L"Temporary registry values");
    EXPECT_EQ(label.Width(), 150);
    EXPECT_EQ(label.Left(), 16);

    wingui::Label fixed;
    fixed.SetBounds(0, 0, 90, 14);
    host.AddControl(fixed);
    fixed.SetCaption(L"A much longer caption");
    EXPECT_EQ(fixed.Width(), 90);
}

TEST(CategoryInfo, EveryCategorySaysWhatItCoversAndHasItsOwnLink) {
    const std::wstring shared = L"When you surf the Internet, your browser stores parts of the web pages";
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(categories::Explanation(k).rfind(shared, 0), 0u) << k;
    for (int j = 1; j <= 7; ++j)
        for (int k = j + 1; k <= 7; ++k) EXPECT_NE(categories::Explanation(j), categories::Explanation(k));
    EXPECT_NE(categories::Explanation(1).find(L"Recycle Bins"), std::wstring::npos);
    EXPECT_NE(categories::Explanation(5).find(L"earlier Edge app"), std::wstring::npos);
    EXPECT_NE(categories::Explanation(7).find(L"program file that no longer exists"), std::wstring::npos);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(categories::LinkText(k).rfind(L"Click here to see ", 0), 0u) << k;
        // Proofread: no doubled blanks, a blank after every full stop.
        for (const std::wstring& text : {categories::Explanation(k), categories::LinkText(k)}) {
            EXPECT_EQ(text.find(L"  "), std::wstring::npos) << k;
            for (size_t at = text.find(L'.'); at != std::wstring::npos && at + 1 < text.size();
                 at = text.find(L'.', at + 1))
                EXPECT_EQ(text[at + 1], L' ') << k;
        }
    }
    EXPECT_EQ(categories::LinkText(6), L"Click here to see the history of opened documents");
    for (int k : {0, kCategoryCount + 1, -1}) {
        EXPECT_EQ(categories::Caption(k), L"");
        EXPECT_EQ(categories::Explanation(k), L"");
        EXPECT_EQ(categories::LinkText(k), L"");
    }
}

}  // namespace
