#include "ui/SetupWizard.h"

#include "cleaning/SystemLocations.h"
#include "resources/Art.h"
#include "ui/CategoryTexts.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/MessageWindow.h"
#include "win32/KnownFolders.h"
#include "base/ExternalNames.h"

WizardCalls SystemWizardCalls() {
    WizardCalls calls{};
    calls.ShowMessage = &ShowMessageWindow;
    calls.ShowCategoryInfo = &ShowCategoryInfo;
    return calls;
}

namespace {

constexpr int kTopButtonLeft = 370;
constexpr int kPageTop = 34;
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 366;
const wchar_t* const kSavedText = L"Options are saved!";

// Every control without a font of its own writes in the window's font.
wingui::FontStyle WindowFont() { return SkinFont(11, true); }

// A label of the given size, or sized to its text when the width is 0. A
// wrapped text that needs more lines than its box holds (a wider substitute
// for Segoe UI) grows downwards instead of losing its last line.
void AddLabel(wingui::PagePanel& page, wingui::Label& label, int left, int top, int width, int height,
              const wchar_t* text, const wingui::FontStyle& font) {
    label.SetBounds(left, top, width, height);
    label.Font = font;
    label.WordWrap = width > 0;
    label.SetAutoSize(width == 0);
    label.SetCaption(text);
    page.AddControl(label);
    if (label.WordWrap) {
        const int needed = page.TextExtent(label).Height;
        if (needed > height) label.SetBounds(left, top, width, needed);
    }
}

void AddPicture(wingui::PagePanel& page, wingui::Image& image, int left, int top, int width, int height, int artId,
                wingui::TCursor cursor = wingui::TCursor::Default) {
    image.SetBounds(left, top, width, height);
    image.SetPicture(wingui::Bitmap::FromResource(artId));
    image.Cursor = cursor;
    page.AddControl(image);
}

// The colour of a page's background picture at a point, as the controls
// take colours; the window's grey when there is no picture.
wingui::TColor ColourAt(const wingui::Image& background, int x, int y) {
    auto picture = std::dynamic_pointer_cast<const wingui::Bitmap>(background.Picture());
    if (!picture) return wingui::RGBColor(240, 240, 240);
    const std::uint32_t rgb = picture->Pixels().At(x, y);
    return wingui::RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

SetupWizard::SetupWizard(Settings& settings, WizardCalls calls)
    : SkinnedWindow({40, kTopButtonLeft - 8}), settings_(settings), calls_(calls) {
    CreateSkinned(external::kSetupWizardClass, L"Wizard", ART_SKIN_WIZARD);
    CentreOnScreen();
    AddActionLabel(24, L"Wizard");
    TopButton.SetBounds(kTopButtonLeft, 2, 22, 21);
    TopButton.SetPicture(wingui::Bitmap::FromResource(ART_CLOSE));
    TopButton.Cursor = wingui::TCursor::HandPoint;
    TopButton.OnClick = [this](wingui::Control& sender) { TopButtonClick(sender); };
    AddControl(TopButton);

    // Later panels lie above earlier ones: page 1 starts in front.
    Panel3.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    Panel2.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    Panel1.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    BuildPage1();
    BuildPage2();
    BuildPage3();
    for (wingui::PagePanel* page : {&Panel1, &Panel2, &Panel3}) page->OnMouseLeave = [this] { RestoreAll(); };
    CreateForm();
}

SetupWizard::~SetupWizard() {
    // The pages' windows go first, while the objects behind their controls live.
    Panel1.Destroy();
    Panel2.Destroy();
    Panel3.Destroy();
    DestroyHandle();
}

void SetupWizard::CentreOnScreen() {
    // Centred on the primary screen, not on the whole desktop.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kPageWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - (kPageTop + kPageHeight)) / 2;
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetupWizard::BuildPage1() {
    wingui::PagePanel& page = Panel1;
    AddPicture(page, Panel1WndImage, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddPicture(page, Panel1Image1, 24, 48, 72, 72, ART_LOGO);
    AddLabel(page, Panel1Label1, 40, 16, 0, 0, L"Welcome to the Vesperlock Wizard!", SkinFont(16, true));
    AddLabel(page, Panel1Label2, 112, 48, 265, 72,
             L"Automatic shutdown is the best time to clean up your PC. You no longer need your temporary files "
             L"then, which means you can remove them and make your PC more efficient the next time you start it.",
             WindowFont());
    AddLabel(page, Panel1Label3, 24, 136, 361, 28,
             L"Want to improve PC performance by cleaning up your system during shutdown?", WindowFont());
    AddLabel(page, Panel1Label4, 24, 176, 361, 28,
             L"Want to protect your PC and your Internet privacy by cleaning up your usage traces?", WindowFont());
    AddLabel(page, Panel1Label5, 24, 216, 361, 28,
             L"Want to shut down your computer quickly with one keystroke instead of up to five mouse clicks?",
             WindowFont());
    AddLabel(page, Panel1Label6, 24, 256, 361, 28,
             L"Use Vesperlock, a simple and effective solution for these purposes!", WindowFont());
    ::AddPictureButton(page, Panel1Button1A, Panel1Button1B, Panel1Button1Label, 140, 327, L"Next", 14, 4);

    page1Buttons_ = {{&Panel1Button1A, &Panel1Button1B, &Panel1Button1Label}};
    skin::BindPictureButton(
        page1Buttons_[0], [this](wingui::Control& sender) { OnWelcomeNext(sender); },
        [this](wingui::Control& sender, int x, int y) { Panel1Button1MouseMove(sender, x, y); });
    Panel1WndImage.OnMouseMove = [this](wingui::Control& s, int x, int y) { Panel1WndImageMouseMove(s, x, y); };
}

void SetupWizard::BuildPage2() {
    wingui::PagePanel& page = Panel2;
    AddPicture(page, Panel2WndImage, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, Panel2InfoLabel, 16, 8, 361, 28,
             L"Please tick the items that will be removed when your PC shuts down.", WindowFont());

    // The boxes lie on the plain body of the page: one colour for all.
    const wingui::TColor boxColour = ColourAt(Panel2WndImage, 16, 48);
    wingui::FontStyle linkFont = SkinFont(11, false, wingui::clWindowText);
    linkFont.Underline = true;
    for (int k = 1; k <= kCategoryCount; ++k) {
        const int top = 48 + 24 * (k - 1);
        wingui::CheckBox& box = *CategoryBox(k);
        box.Color = boxColour;
        // Created in category order, which is also their tab order.
        box.Create(page.Handle(), 16, top, 180, 17, categories::Caption(k), page.FontFor(WindowFont()));
        box.WidenToCaption();
        wingui::Label& link = *DetailsLink(k);
        AddLabel(page, link, 312, top, 0, 0, L"Details", linkFont);
        link.Cursor = wingui::TCursor::HandPoint;
        link.OnClick = [this](wingui::Control& sender) { Panel2LabelClick(sender); };
    }

    wingui::FontStyle noteFont = SkinFont(11, false);
    noteFont.Italic = true;
    AddLabel(page, Panel2Label8, 16, 288, 0, 0, L"The history of visited web pages will be deleted after a reboot.", noteFont);
    Panel2Label8.Transparent = false;
    AddPicture(page, Panel2BackImage, 8, 324, 30, 30, ART_ARROW_BACK, wingui::TCursor::HandPoint);
    Panel2BackImage.OnClick = [this](wingui::Control& sender) { Panel2BackImageClick(sender); };
    AddPicture(page, Panel2NextImage, 360, 324, 30, 30, ART_ARROW_NEXT, wingui::TCursor::HandPoint);
    Panel2NextImage.OnClick = [this](wingui::Control& sender) { Panel2NextImageClick(sender); };
    MakeArrowLight(Panel2BackImage);
    MakeArrowLight(Panel2NextImage);
    ::AddPictureButton(page, Panel2Button1A, Panel2Button1B, Panel2Button1Label, 140, 327, L"Apply", 14, 4);

    page2Buttons_ = {{&Panel2Button1A, &Panel2Button1B, &Panel2Button1Label}};
    skin::BindPictureButton(
        page2Buttons_[0], [this](wingui::Control& sender) { OnCategoriesApply(sender); },
        [this](wingui::Control& sender, int x, int y) { Panel2Button1MouseMove(sender, x, y); });
    Panel2WndImage.OnMouseMove = [this](wingui::Control& s, int x, int y) { Panel2WndImageMouseMove(s, x, y); };
}

void SetupWizard::BuildPage3() {
    wingui::PagePanel& page = Panel3;
    AddPicture(page, Panel3WndImage, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, Panel3Label1, 16, 8, 361, 42,
             L"It is recommended to add Vesperlock to the startup list of your PC.", WindowFont());
    Panel3Check1.Color = ColourAt(Panel3WndImage, 120, 64);
    Panel3Check1.Create(page.Handle(), 120, 64, 137, 17, L"Start with Windows", page.FontFor(WindowFont()));
    Panel3Check1.WidenToCaption();
    Panel3Check1.OnClick = [this](wingui::CheckBox& sender) { Panel3Check1Click(sender); };
    AddPicture(page, Panel3BackImage, 8, 324, 30, 30, ART_ARROW_BACK, wingui::TCursor::HandPoint);
    Panel3BackImage.OnClick = [this](wingui::Control& sender) { Panel3BackImageClick(sender); };
    MakeArrowLight(Panel3BackImage);
    ::AddPictureButton(page, Panel3Button1A, Panel3Button1B, Panel3Button1Label, 140, 327, L"Apply", 14, 4);

    page3Buttons_ = {{&Panel3Button1A, &Panel3Button1B, &Panel3Button1Label}};
    skin::BindPictureButton(
        page3Buttons_[0], [this](wingui::Control& sender) { OnStartupApply(sender); },
        [this](wingui::Control& sender, int x, int y) { Panel3Button1MouseMove(sender, x, y); });
    Panel3WndImage.OnMouseMove = [this](wingui::Control& s, int x, int y) { Panel3WndImageMouseMove(s, x, y); };
}

wingui::CheckBox* SetupWizard::CategoryBox(int category) {
    wingui::CheckBox* boxes[] = {&Panel2Check1, &Panel2Check2, &Panel2Check3, &Panel2Check4,
                               &Panel2Check5, &Panel2Check6, &Panel2Check7};
    return category >= 1 && category <= kCategoryCount ? boxes[category - 1] : nullptr;
}

wingui::Label* SetupWizard::DetailsLink(int category) {
    wingui::Label* links[] = {&Panel2Label1, &Panel2Label2, &Panel2Label3, &Panel2Label4,
                            &Panel2Label5, &Panel2Label6, &Panel2Label7};
    return category >= 1 && category <= kCategoryCount ? links[category - 1] : nullptr;
}

// ---------------------------------------------------------------- creation and pages

void SetupWizard::CreateForm() {
    CutOutline();
    ShowPage(wizard::Page::Welcome);
    // The first-run wizard counts as shown as soon as it exists, whatever
    // the user then does.
    MarkWizardSeen();
}

void SetupWizard::ShowPage(wizard::Page page) {
    // The button or arrow just clicked must not stay lit on the page it left.
    RestoreAll();
    wingui::PagePanel& panel = page == wizard::Page::Welcome ? Panel1 : page == wizard::Page::Categories ? Panel2 : Panel3;
    panel.BringToFront();
    page_ = page;
}

void SetupWizard::Panel2Enter() {
    const wizard::Boxes boxes = wizard::BoxesFromMask(settings_.Mask);
    for (int k = 1; k <= kCategoryCount; ++k) CategoryBox(k)->SetChecked(boxes[k - 1]);
}

void SetupWizard::Go(wizard::Move move) {
    const std::optional<wizard::Step> step = wizard::Navigate(page_, move);
    if (!step) return;
    if (step->reloadBoxes) Panel2Enter();
    // While the box is cleared this raises its click event when autostart is on.
    if (step->presetStartup) Panel3Check1.SetChecked(settings_.StartWithWindows);
    ShowPage(step->to);
}

void SetupWizard::TopButtonClick(wingui::Control&) { Close(); }

bool SetupWizard::DialogKey(WPARAM key) {
    if (key != VK_ESCAPE) return false;
    TopButtonClick(TopButton);
    return true;
}
void SetupWizard::OnWelcomeNext(wingui::Control&) { Go(wizard::Move::Next); }
void SetupWizard::Panel2BackImageClick(wingui::Control&) { Go(wizard::Move::Back); }
void SetupWizard::Panel2NextImageClick(wingui::Control&) { Go(wizard::Move::Forward); }
void SetupWizard::Panel3BackImageClick(wingui::Control&) { Go(wizard::Move::Back); }

// ---------------------------------------------------------------- saving

void SetupWizard::OnCategoriesApply(wingui::Control& sender) {
    wizard::Boxes boxes{};
    for (int k = 1; k <= kCategoryCount; ++k) boxes[k - 1] = CategoryBox(k)->Checked();
    settings_.Mask = wizard::MaskFromBoxes(boxes);
    settings_.SaveMask();
    // Page 3's "Apply" saves the mask this way too, and reports by itself.
    if (&sender == &Panel3Button1A) return;
    calls_.ShowMessage(kSavedText);
}

void SetupWizard::OnStartupApply(wingui::Control&) {
    settings_.StartWithWindows = Panel3Check1.Checked();
    const bool entryExists = !settings_.StartWithWindows && AutostartEntryExists();
    switch (wizard::AutostartFor(settings_.StartWithWindows, entryExists)) {
    case wizard::AutostartChange::Write:
        WriteAutostartEntry(win32::ModuleFilePath());
        break;
    case wizard::AutostartChange::Remove:
        RemoveAutostartEntry();
        break;
    case wizard::AutostartChange::Keep:
        break;
    }
    OnCategoriesApply(Panel3Button1A);
    if (StartupChanged) calls_.ShowMessage(kSavedText);
    Close();
}

void SetupWizard::Panel3Check1Click(wingui::CheckBox&) { StartupChanged = true; }

void SetupWizard::Panel2LabelClick(wingui::Control& sender) {
    for (int k = 1; k <= kCategoryCount; ++k) {
        if (&sender != DetailsLink(k)) continue;
        calls_.ShowCategoryInfo(k, categories::Caption(k));
        return;
    }
}

// ---------------------------------------------------------------- highlight

void SetupWizard::Panel1Button1MouseMove(wingui::Control&, int, int) { skin::HoverButton(page1Buttons_, 0); }
void SetupWizard::Panel2Button1MouseMove(wingui::Control&, int, int) { skin::HoverButton(page2Buttons_, 0); }
void SetupWizard::Panel3Button1MouseMove(wingui::Control&, int, int) { skin::HoverButton(page3Buttons_, 0); }
void SetupWizard::Panel1WndImageMouseMove(wingui::Control&, int, int) { skin::RestoreButtons(page1Buttons_); }
void SetupWizard::Panel2WndImageMouseMove(wingui::Control&, int, int) {
    skin::RestoreButtons(page2Buttons_);
    LightArrow(nullptr);
}
void SetupWizard::Panel3WndImageMouseMove(wingui::Control&, int, int) {
    skin::RestoreButtons(page3Buttons_);
    LightArrow(nullptr);
}

void SetupWizard::MakeArrowLight(wingui::Image& arrow) {
    auto normal = std::dynamic_pointer_cast<const wingui::Bitmap>(arrow.Picture());
    if (!normal) return;
    std::shared_ptr<const wingui::Graphic> lit = wingui::Bitmap::FromPixels(skin::Lighten(normal->Pixels(), 40));
    if (!lit) return;
    arrows_.push_back({&arrow, normal, lit});
    arrow.OnMouseMove = [this, &arrow](wingui::Control&, int, int) { LightArrow(&arrow); };
}

void SetupWizard::LightArrow(const wingui::Image* arrow) {
    for (const LitArrow& a : arrows_) {
        const auto& wanted = a.image == arrow ? a.lit : a.normal;
        if (a.image->Picture() != wanted) a.image->SetPicture(wanted);
    }
}

void SetupWizard::RestoreAll() {
    for (auto* group : {&page1Buttons_, &page2Buttons_, &page3Buttons_}) skin::RestoreButtons(*group);
    LightArrow(nullptr);
}

void ShowWizard(Settings& settings, WizardCalls calls) {
    auto form = std::make_unique<SetupWizard>(settings, calls);
    form->ShowModal();
    wingui::Window::Release(std::move(form));
}
