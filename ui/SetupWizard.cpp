#include "ui/SetupWizard.h"

#include "resources/Art.h"
#include "cleaning/Categories.h"
#include "ui/CategoryRows.h"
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

SetupWizard::SetupWizard(Settings& settings, const Locations& where, WizardCalls calls)
    : SkinnedWindow({40, kTopButtonLeft - 8}), where_(where), settings_(settings), calls_(calls) {
    CreateSkinned(external::kSetupWizardClass, L"Wizard", ART_SKIN_WIZARD);
    CentreOnScreen();
    AddActionLabel(24, L"Wizard");
    CloseCross.SetBounds(kTopButtonLeft, 2, 22, 21);
    CloseCross.SetPicture(wingui::Bitmap::FromResource(ART_CLOSE));
    CloseCross.Cursor = wingui::TCursor::HandPoint;
    CloseCross.OnClick = [this](wingui::Control& sender) { OnCloseCross(sender); };
    AddControl(CloseCross);

    // Later panels lie above earlier ones: page 1 starts in front.
    StartupPage.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    CategoriesPage.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    WelcomePage.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    BuildWelcomePage();
    BuildCategoriesPage();
    BuildStartupPage();
    for (wingui::PagePanel* page : {&WelcomePage, &CategoriesPage, &StartupPage}) page->OnMouseLeave = [this] { RestoreAll(); };
    CreateForm();
}

SetupWizard::~SetupWizard() {
    // The pages' windows go first, while the objects behind their controls live.
    WelcomePage.Destroy();
    CategoriesPage.Destroy();
    StartupPage.Destroy();
    DestroyHandle();
}

void SetupWizard::CentreOnScreen() {
    // Centred on the primary screen, not on the whole desktop.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kPageWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - (kPageTop + kPageHeight)) / 2;
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetupWizard::BuildWelcomePage() {
    wingui::PagePanel& page = WelcomePage;
    AddPicture(page, WelcomeBackground, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddPicture(page, WelcomeLogo, 24, 48, 72, 72, ART_LOGO);
    AddLabel(page, WelcomeTitle, 40, 16, 0, 0, L"Welcome to the Vesperlock Wizard!", SkinFont(16, true));
    AddLabel(page, WelcomeIntro, 112, 48, 265, 72,
             L"Automatic shutdown is the best time to clean up your PC. You no longer need your temporary files "
             L"then, which means you can remove them and make your PC more efficient the next time you start it.",
             WindowFont());
    AddLabel(page, WelcomePerformance, 24, 136, 361, 28,
             L"Want to improve PC performance by cleaning up your system during shutdown?", WindowFont());
    AddLabel(page, WelcomePrivacy, 24, 176, 361, 28,
             L"Want to protect your PC and your Internet privacy by cleaning up your usage traces?", WindowFont());
    AddLabel(page, WelcomeQuickShutdown, 24, 216, 361, 28,
             L"Want to shut down your computer quickly, with two clicks instead of up to five?",
             WindowFont());
    AddLabel(page, WelcomeClosing, 24, 256, 361, 28,
             L"Use Vesperlock, a simple and effective solution for these purposes!", WindowFont());
    AddPageButton(page, WelcomeBackground, NextButton, welcomeButtons_, L"Next",
                  [this](wingui::Control& sender) { OnWelcomeNext(sender); });
}

void SetupWizard::BuildCategoriesPage() {
    wingui::PagePanel& page = CategoriesPage;
    AddPicture(page, CategoriesBackground, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, CategoriesInstruction, 16, 8, 361, 28,
             L"Please tick the items that Vesperlock removes.", WindowFont());

    // The boxes lie on the plain body of the page: one colour for all.
    const wingui::TColor boxColour = ColourAt(CategoriesBackground, 16, 48);
    wingui::FontStyle linkFont = SkinFont(11, false, wingui::clWindowText);
    linkFont.Underline = true;
    for (int k = 1; k <= kCategoryCount; ++k) {
        const int top = category_rows::WizardBoxTop(k);
        wingui::CheckBox& box = *CategoryBox(k);
        box.Color = boxColour;
        // Created in category order, which is also their tab order.
        box.Create(page.Handle(), 16, top, 180, 17, categories::Caption(k), page.FontFor(WindowFont()));
        box.WidenToCaption();
        wingui::Label& link = *DetailsLink(k);
        AddLabel(page, link, 312, top, 0, 0, L"Details", linkFont);
        link.Cursor = wingui::TCursor::HandPoint;
        link.OnClick = [this](wingui::Control& sender) { OnDetailsLinkClick(sender); };
    }

    wingui::FontStyle noteFont = SkinFont(11, false);
    noteFont.Italic = true;
    // Two lines that end above the strip of the buttons (y 310).
    AddLabel(page, RemovalNote, 16, 280, 361, 28, L"The ticked items are removed when you click Remove, and before a Shutdown.",
             noteFont);
    RemovalNote.Transparent = false;
    RemovalNote.Color = ColourAt(CategoriesBackground, 16, 280);
    AddPicture(page, CategoriesBackArrow, 8, 324, 30, 30, ART_ARROW_BACK, wingui::TCursor::HandPoint);
    CategoriesBackArrow.OnClick = [this](wingui::Control& sender) { OnCategoriesBack(sender); };
    AddPicture(page, CategoriesNextArrow, 360, 324, 30, 30, ART_ARROW_NEXT, wingui::TCursor::HandPoint);
    CategoriesNextArrow.OnClick = [this](wingui::Control& sender) { OnCategoriesForward(sender); };
    MakeArrowLight(CategoriesBackArrow);
    MakeArrowLight(CategoriesNextArrow);
    AddPageButton(page, CategoriesBackground, CategoriesApplyButton, categoriesButtons_, L"Apply",
                  [this](wingui::Control& sender) { OnCategoriesApply(sender); });
}

void SetupWizard::BuildStartupPage() {
    wingui::PagePanel& page = StartupPage;
    AddPicture(page, StartupBackground, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, StartupAdvice, 16, 8, 361, 42,
             L"It is recommended to add Vesperlock to the startup list of your PC.", WindowFont());
    StartWithWindowsBox.Color = ColourAt(StartupBackground, 120, 64);
    StartWithWindowsBox.Create(page.Handle(), 120, 64, 137, 17, L"Start with Windows", page.FontFor(WindowFont()));
    StartWithWindowsBox.WidenToCaption();
    StartWithWindowsBox.OnClick = [this](wingui::CheckBox& sender) { OnStartWithWindowsClick(sender); };
    AddPicture(page, StartupBackArrow, 8, 324, 30, 30, ART_ARROW_BACK, wingui::TCursor::HandPoint);
    StartupBackArrow.OnClick = [this](wingui::Control& sender) { OnStartupBack(sender); };
    MakeArrowLight(StartupBackArrow);
    AddPageButton(page, StartupBackground, StartupApplyButton, startupButtons_, L"Apply",
                  [this](wingui::Control& sender) { OnStartupApply(sender); });
}

wingui::CheckBox* SetupWizard::CategoryBox(int category) {
    return category >= 1 && category <= kCategoryCount ? &CategoryBoxes[category - 1] : nullptr;
}

wingui::Label* SetupWizard::DetailsLink(int category) {
    return category >= 1 && category <= kCategoryCount ? &DetailsLinks[category - 1] : nullptr;
}

// ---------------------------------------------------------------- creation and pages

void SetupWizard::CreateForm() {
    CutOutline();
    ShowPage(wizard::Page::Welcome);
    // The first-run wizard counts as shown as soon as it exists, whatever
    // the user then does; a marker that cannot be written only brings the
    // wizard back at the next start.
    MarkWizardSeen();
}

void SetupWizard::ShowPage(wizard::Page page) {
    // The button or arrow just clicked must not stay lit on the page it left.
    RestoreAll();
    wingui::PagePanel& panel = page == wizard::Page::Welcome ? WelcomePage : page == wizard::Page::Categories ? CategoriesPage : StartupPage;
    panel.BringToFront();
    page_ = page;
    SetPageStops(page);
}

skin::ButtonControls& SetupWizard::PageButton(wizard::Page page) {
    if (page == wizard::Page::Welcome) return NextButton;
    return page == wizard::Page::Categories ? CategoriesApplyButton : StartupApplyButton;
}

void SetupWizard::SetPageStops(wizard::Page page) {
    // Reading order as the page lists them: boxes, links, arrows, button.
    std::vector<wingui::FocusStop> stops;
    if (page == wizard::Page::Categories) {
        for (wingui::CheckBox& box : CategoryBoxes)
            stops.push_back(WindowStop(box.Handle(), wingui::AccessibleRole::CheckBox, {}, &CategoriesPage));
        for (int k = 1; k <= kCategoryCount; ++k) stops.push_back(LinkStop(*DetailsLink(k), categories::Caption(k)));
        stops.push_back(PictureStop(CategoriesBackArrow, L"Back"));
        stops.push_back(PictureStop(CategoriesNextArrow, L"Next"));
    } else if (page == wizard::Page::Startup) {
        stops.push_back(WindowStop(StartWithWindowsBox.Handle(), wingui::AccessibleRole::CheckBox, {}, &StartupPage));
        stops.push_back(PictureStop(StartupBackArrow, L"Back"));
    }
    stops.push_back(ButtonStop(PageButton(page)));
    const int button = static_cast<int>(stops.size()) - 1;
    SetFocusStops(std::move(stops), button);
}

void SetupWizard::LoadCategoryBoxes() {
    const wizard::Boxes boxes = wizard::BoxesFromMask(settings_.Mask);
    for (int k = 1; k <= kCategoryCount; ++k) CategoryBox(k)->SetChecked(boxes[k - 1]);
}

void SetupWizard::Go(wizard::Move move) {
    const std::optional<wizard::Step> step = wizard::Navigate(page_, move);
    if (!step) return;
    if (step->reloadBoxes) LoadCategoryBoxes();
    // While the box is cleared this raises its click event when autostart is on.
    if (step->presetStartup) StartWithWindowsBox.SetChecked(settings_.StartWithWindows);
    ShowPage(step->to);
}

void SetupWizard::OnCloseCross(wingui::Control&) { Close(); }

bool SetupWizard::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_RETURN && key != VK_ESCAPE) return SkinnedWindow::DialogKey(key, repeat);
    if (repeat) return true;
    if (key == VK_ESCAPE) {
        OnCloseCross(CloseCross);
        return true;
    }
    // The button's caption is one of its own parts, as a click's sender is.
    skin::ButtonControls& button = PageButton(page_);
    if (button.caption.OnClick) button.caption.OnClick(button.caption);
    return true;
}
void SetupWizard::OnWelcomeNext(wingui::Control&) { Go(wizard::Move::Next); }
void SetupWizard::OnCategoriesBack(wingui::Control&) { Go(wizard::Move::Back); }
void SetupWizard::OnCategoriesForward(wingui::Control&) { Go(wizard::Move::Forward); }
void SetupWizard::OnStartupBack(wingui::Control&) { Go(wizard::Move::Back); }

// ---------------------------------------------------------------- saving

bool SetupWizard::SaveCategoryBoxes() {
    wizard::Boxes boxes{};
    for (int k = 1; k <= kCategoryCount; ++k) boxes[k - 1] = CategoryBox(k)->Checked();
    settings_.Mask = wizard::MaskFromBoxes(boxes);
    return settings_.SaveMask();
}

bool SetupWizard::SaveStartupChoice() {
    settings_.StartWithWindows = StartWithWindowsBox.Checked();
    const bool entryExists = !settings_.StartWithWindows && AutostartEntryExists();
    switch (wizard::AutostartFor(settings_.StartWithWindows, entryExists)) {
    case wizard::AutostartChange::Write: return WriteAutostartEntry(win32::ModuleFilePath());
    case wizard::AutostartChange::Remove: return RemoveAutostartEntry();
    case wizard::AutostartChange::Keep: break;
    }
    return true;
}

void SetupWizard::TellSaving(bool saved, bool reported) {
    if (const auto message = wizard::SavingMessage(saved, reported)) calls_.ShowMessage(*message);
}

void SetupWizard::OnCategoriesApply(wingui::Control&) { TellSaving(SaveCategoryBoxes(), true); }

void SetupWizard::OnStartupApply(wingui::Control&) {
    const bool startupSaved = SaveStartupChoice();
    const bool maskSaved = SaveCategoryBoxes();
    TellSaving(startupSaved && maskSaved, StartupChanged);
    Close();
}

void SetupWizard::OnStartWithWindowsClick(wingui::CheckBox&) { StartupChanged = true; }

void SetupWizard::OnDetailsLinkClick(wingui::Control& sender) {
    for (int k = 1; k <= kCategoryCount; ++k) {
        if (&sender != DetailsLink(k)) continue;
        calls_.ShowCategoryInfo(k, categories::Caption(k), where_);
        return;
    }
}

// ---------------------------------------------------------------- highlight

void SetupWizard::AddPageButton(wingui::PagePanel& page, wingui::Image& background, skin::ButtonControls& button,
                                std::vector<skin::PictureButton>& group, const wchar_t* text,
                                const wingui::TNotifyEvent& click) {
    ::AddPictureButton(page, button, 140, 327, text, 14, 4);
    group = {button.Parts()};
    skin::BindPictureButton(group[0], click, [&group](wingui::Control&, int, int) { skin::HoverButton(group, 0); });
    // Over the page's background, its button and every arrow go out.
    background.OnMouseMove = [this, &group](wingui::Control&, int, int) {
        skin::RestoreButtons(group);
        LightArrow(nullptr);
    };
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
    for (auto* group : {&welcomeButtons_, &categoriesButtons_, &startupButtons_}) skin::RestoreButtons(*group);
    LightArrow(nullptr);
}

void ShowWizard(Settings& settings, const Locations& where, WizardCalls calls) {
    auto form = std::make_unique<SetupWizard>(settings, where, calls);
    form->ShowModal();
    wingui::Window::Release(std::move(form));
}
