/*
 * Builds a skinned window with three panels of the same size on top of each other, steers between
 * them and stores what the user ticks. Page buttons, whether clicked or pressed with Enter, end in
 * PressPageButton, while the arrows call Go directly. Go asks wizard::Navigate for the step, fills
 * the boxes that the step names and lets ShowPage raise the panel and set its focus stops. Ticks
 * live in the check boxes alone until an Apply copies them into settings_ and writes them out. The
 * panels must exist before the Build methods run, and the controls before the first ShowPage.
 */
#include "ui/SetupWizard.h"

#include "resources/Art.h"
#include "cleaning/Categories.h"
#include "ui/CategoryRows.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/MessageWindow.h"
#include "win32/KnownFolders.h"
#include "base/ExternalNames.h"

WizardCalls SystemWizardCalls() {
    // Both members need a target, because the wizard calls through them without a null check.
    WizardCalls calls{};
    calls.ShowMessage = &ShowMessageWindow;
    calls.ShowCategoryInfo = &ShowCategoryInfo;
    return calls;
}

namespace {

// The cross is 22 wide, so it ends at x 392, inside the page width of 400.
constexpr int kTopButtonLeft = 370;
// The pages start below the title band, so the cross (y 2 to 23) is not covered by a panel.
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
    // Measured last, because the height depends on the font, the wrapping and the caption set
    // above. A box of 28 whose text needs 42 becomes 42 high. Labels below it do not move, so the
    // room for growth is the gap in the layout: a label at y 136 with the next at 176 can grow to
    // 40 before they meet.
    if (label.WordWrap) {
        const int needed = page.TextExtent(label).Height;
        if (needed > height) label.SetBounds(left, top, width, needed);
    }
}

void AddPicture(wingui::PagePanel& page, wingui::Image& image, int left, int top, int width, int height, int artId,
                wingui::CursorShape cursor = wingui::CursorShape::Arrow) {
    image.SetBounds(left, top, width, height);
    image.SetPicture(wingui::Bitmap::FromResource(artId));
    image.Cursor = cursor;
    page.AddControl(image);
}

// The colour of a page's background picture at a point, as the controls
// take colours; the window's grey when there is no picture.
wingui::ColorRef ColourAt(const wingui::Image& background, int x, int y) {
    // A missing picture and one that is not a Bitmap both give null here, and so the grey.
    auto picture = std::dynamic_pointer_cast<const wingui::Bitmap>(background.Picture());
    if (!picture) return wingui::RGBColor(240, 240, 240);
    // The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; 0x102030 is taken
    // apart into 0x10, 0x20 and 0x30. The channels are handed over one by one, so the byte order
    // of ColorRef does not matter here.
    const std::uint32_t rgb = picture->Pixels().At(x, y);
    return wingui::RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

SetupWizard::SetupWizard(Settings& settings, const Locations& where, WizardCalls calls)
    : SkinnedWindow({40, kTopButtonLeft - 8}), where_(where), settings_(settings), calls_(calls) {
    CreateSkinned(external::kSetupWizardClass, L"Wizard", ART_SKIN_WIZARD);
    CentreOnScreen();
    AddActionLabel(24, L"Wizard");
    closeCross_.SetBounds(kTopButtonLeft, 2, 22, 21);
    closeCross_.SetPicture(wingui::Bitmap::FromResource(ART_CLOSE));
    closeCross_.Cursor = wingui::CursorShape::Hand;
    closeCross_.OnClick = [this](wingui::Control&) { Close(); };
    AddControl(closeCross_);

    // Later panels lie above earlier ones: page 1 starts in front.
    startupPage_.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    categoriesPage_.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    welcomePage_.Create(Handle(), 0, kPageTop, kPageWidth, kPageHeight);
    BuildWelcomePage();
    BuildCategoriesPage();
    BuildStartupPage();
    // When the pointer leaves the panel altogether, the background gets no further mouse move to
    // put the button out, so the panel has to do it.
    for (wingui::PagePanel* page : {&welcomePage_, &categoriesPage_, &startupPage_}) page->OnPointerLeft = [this] { RestoreAll(); };
    CutOutline();
    // Comes after all three Build methods, because the focus stops are made from the finished
    // controls.
    ShowPage(wizard::Page::Welcome);
    // The first-run wizard counts as shown as soon as it exists, whatever
    // the user then does; a marker that cannot be written only brings the
    // wizard back at the next start.
    MarkWizardSeen();
}

SetupWizard::~SetupWizard() {
    // The pages' windows go first, while the objects behind their controls live.
    welcomePage_.Destroy();
    categoriesPage_.Destroy();
    startupPage_.Destroy();
    // Done here and not left to the base class: once this body ends, the members that the window's
    // controls refer to are destroyed.
    DestroyHandle();
}

void SetupWizard::CentreOnScreen() {
    // Centred on the primary screen, not on the whole desktop.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kPageWidth) / 2;
    // The window is the title band plus a page, 34 + 366 = 400 high. On a screen of 1920 x 1080 it
    // lands at left 760, top 340.
    const int top = (GetSystemMetrics(SM_CYSCREEN) - (kPageTop + kPageHeight)) / 2;
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetupWizard::BuildWelcomePage() {
    wingui::PagePanel& page = welcomePage_;
    AddPicture(page, welcomeBackground_, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddPicture(page, welcomeLogo_, 24, 48, 72, 72, ART_LOGO);
    // Width 0 asks AddLabel for a label sized to its text, without wrapping.
    AddLabel(page, welcomeTitle_, 40, 16, 0, 0, L"Welcome to the Vesperlock Wizard!", SkinFont(16, true));
    AddLabel(page, welcomeIntro_, 112, 48, 265, 72,
             L"Automatic shutdown is the best time to clean up your PC. You no longer need your temporary files "
             L"then, which means you can remove them and make your PC more efficient the next time you start it.",
             WindowFont());
    AddLabel(page, welcomePerformance_, 24, 136, 361, 28,
             L"Want to improve PC performance by cleaning up your system during shutdown?", WindowFont());
    AddLabel(page, welcomePrivacy_, 24, 176, 361, 28,
             L"Want to protect your PC and your Internet privacy by cleaning up your usage traces?", WindowFont());
    AddLabel(page, welcomeQuickShutdown_, 24, 216, 361, 28,
             L"Want to shut down your computer quickly, with two clicks instead of up to five?",
             WindowFont());
    AddLabel(page, welcomeClosing_, 24, 256, 361, 28,
             L"Use Vesperlock, a simple and effective solution for these purposes!", WindowFont());
    AddPageButton(page, welcomeBackground_, nextButton_, welcomeButtons_, L"Next", wizard::Page::Welcome);
}

void SetupWizard::BuildCategoriesPage() {
    wingui::PagePanel& page = categoriesPage_;
    // The background must have its picture before ColourAt samples it below; otherwise the boxes
    // and the note would get the fallback grey.
    AddPicture(page, categoriesBackground_, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, categoriesInstruction_, 16, 8, 361, 28,
             L"Please tick the items that Vesperlock removes.", WindowFont());

    // The boxes lie on the plain body of the page: one colour for all.
    const wingui::ColorRef boxColour = ColourAt(categoriesBackground_, 16, 48);
    wingui::FontStyle linkFont = SkinFont(11, false, wingui::kWindowTextColor);
    linkFont.Underline = true;
    for (int k = 1; k <= kCategoryCount; ++k) {
        const int top = category_rows::WizardBoxTop(k);
        // k stays within 1 to kCategoryCount, so neither CategoryBox nor DetailsLink returns null
        // in this loop.
        wingui::CheckBox& box = *CategoryBox(k);
        box.Color = boxColour;
        // Created in category order, which is also their tab order.
        box.Create({.parent = page.Handle(),
                    .left = 16,
                    .top = top,
                    .width = 180,
                    .height = 17,
                    .caption = categories::Caption(k),
                    .font = page.FontFor(WindowFont())});
        // The box starts at x 16 and the links at 312, so a caption has room up to a box width of
        // 296.
        box.WidenToCaption();
        wingui::Label& link = *DetailsLink(k);
        AddLabel(page, link, 312, top, 0, 0, L"Details", linkFont);
        link.Cursor = wingui::CursorShape::Hand;
        // k is captured by value, so each link keeps its own category after the loop has moved on.
        link.OnClick = [this, k](wingui::Control&) { OnDetailsLinkClick(k); };
    }

    wingui::FontStyle noteFont = SkinFont(11, false);
    noteFont.Italic = true;
    // Two lines that end above the strip of the buttons (y 310).
    AddLabel(page, removalNote_, 16, 280, 361, 28, L"The ticked items are removed when you click Remove, and before a Shutdown.",
             noteFont);
    // The note paints its own ground, in the colour the background has at the note's top left
    // corner, so its box does not stand out there.
    removalNote_.Transparent = false;
    removalNote_.Color = ColourAt(categoriesBackground_, 16, 280);
    AddPicture(page, categoriesBackArrow_, 8, 324, 30, 30, ART_ARROW_BACK, wingui::CursorShape::Hand);
    categoriesBackArrow_.OnClick = [this](wingui::Control&) { Go(wizard::Move::Back); };
    AddPicture(page, categoriesNextArrow_, 360, 324, 30, 30, ART_ARROW_NEXT, wingui::CursorShape::Hand);
    // Unlike Apply, the arrow saves nothing. The ticks stay in the boxes, and the start-up page's
    // Apply writes the mask from them as well.
    categoriesNextArrow_.OnClick = [this](wingui::Control&) { Go(wizard::Move::Forward); };
    AddPageButton(page, categoriesBackground_, categoriesApplyButton_, categoriesButtons_, L"Apply",
                  wizard::Page::Categories);
}

void SetupWizard::BuildStartupPage() {
    wingui::PagePanel& page = startupPage_;
    AddPicture(page, startupBackground_, 0, 0, kPageWidth, kPageHeight, ART_SKIN_PAGE);
    AddLabel(page, startupAdvice_, 16, 8, 361, 42,
             L"It is recommended to add Vesperlock to the startup list of your PC.", WindowFont());
    startWithWindowsBox_.Color = ColourAt(startupBackground_, 120, 64);
    startWithWindowsBox_.Create({.parent = page.Handle(),
                                .left = 120,
                                .top = 64,
                                .width = 137,
                                .height = 17,
                                .caption = L"Start with Windows",
                                .font = page.FontFor(WindowFont())});
    startWithWindowsBox_.WidenToCaption();
    // Nothing in the wizard clears the flag again: ticking the box and unticking it still counts
    // as a change.
    startWithWindowsBox_.OnClick = [this](wingui::CheckBox&) { StartupChanged = true; };
    AddPicture(page, startupBackArrow_, 8, 324, 30, 30, ART_ARROW_BACK, wingui::CursorShape::Hand);
    startupBackArrow_.OnClick = [this](wingui::Control&) { Go(wizard::Move::Back); };
    AddPageButton(page, startupBackground_, startupApplyButton_, startupButtons_, L"Apply", wizard::Page::Startup);
}

// Categories count from 1 and the array from 0. A number outside the range, such as 0, gives null
// instead of a neighbouring element.
wingui::CheckBox* SetupWizard::CategoryBox(int category) {
    return category >= 1 && category <= kCategoryCount ? &categoryBoxes_[category - 1] : nullptr;
}

wingui::Label* SetupWizard::DetailsLink(int category) {
    return category >= 1 && category <= kCategoryCount ? &detailsLinks_[category - 1] : nullptr;
}

// ---------------------------------------------------------------- pages

void SetupWizard::ShowPage(wizard::Page page) {
    // The button just clicked must not stay lit on the page it left.
    RestoreAll();
    wingui::PagePanel& panel = page == wizard::Page::Welcome ? welcomePage_ : page == wizard::Page::Categories ? categoriesPage_ : startupPage_;
    // The other panels are not destroyed or rebuilt, so their boxes keep their ticks while another
    // page is in front.
    panel.BringToFront();
    // Go and DialogKey act on page_, so it has to name the panel in front; otherwise Enter would
    // press the button of a covered page.
    page_ = page;
    SetPageStops(page);
}

skin::ButtonControls& SetupWizard::ButtonOf(wizard::Page page) {
    if (page == wizard::Page::Welcome) return nextButton_;
    return page == wizard::Page::Categories ? categoriesApplyButton_ : startupApplyButton_;
}

// The same choice as ButtonOf for const callers, so a change to the set of pages has to be made in
// both.
const skin::ButtonControls& SetupWizard::PageButton(wizard::Page page) const {
    if (page == wizard::Page::Welcome) return nextButton_;
    return page == wizard::Page::Categories ? categoriesApplyButton_ : startupApplyButton_;
}

wingui::PagePanel& SetupWizard::Panel(wizard::Page page) {
    if (page == wizard::Page::Welcome) return welcomePage_;
    return page == wizard::Page::Categories ? categoriesPage_ : startupPage_;
}

// The pointers lead into the wizard's own members and are valid only as long as it lives.
SkinnedWindow::NamedLabels SetupWizard::PageLabels(wizard::Page page) {
    switch (page) {
    case wizard::Page::Welcome:
        return {{"WelcomeTitle", &welcomeTitle_},
                {"WelcomeIntro", &welcomeIntro_},
                {"WelcomePerformance", &welcomePerformance_},
                {"WelcomePrivacy", &welcomePrivacy_},
                {"WelcomeQuickShutdown", &welcomeQuickShutdown_},
                {"WelcomeClosing", &welcomeClosing_},
                {"NextButton", &nextButton_.caption}};
    case wizard::Page::Categories: {
        NamedLabels labels = {{"CategoriesInstruction", &categoriesInstruction_},
                              {"RemovalNote", &removalNote_},
                              {"CategoriesApplyButton", &categoriesApplyButton_.caption}};
        // The names use the array index, so category 1 is listed as "DetailsLinks[0]".
        for (int k = 1; k <= kCategoryCount; ++k)
            labels.emplace_back("DetailsLinks[" + std::to_string(k - 1) + "]", &detailsLinks_[k - 1]);
        return labels;
    }
    case wizard::Page::Startup:
        return {{"StartupAdvice", &startupAdvice_}, {"StartupApplyButton", &startupApplyButton_.caption}};
    }
    return {};
}

// The start-up page has only a back arrow, so the move is ignored there. The other pages are
// answered with the arrows of the categories page.
const wingui::Image& SetupWizard::Arrow(wizard::Page page, wizard::Move move) const {
    if (page == wizard::Page::Startup) return startupBackArrow_;
    return move == wizard::Move::Back ? categoriesBackArrow_ : categoriesNextArrow_;
}

void SetupWizard::SetPageStops(wizard::Page page) {
    // Reading order as the page lists them: boxes, links, arrows, button.
    std::vector<wingui::FocusStop> stops;
    if (page == wizard::Page::Categories) {
        for (wingui::CheckBox& box : categoryBoxes_)
            stops.push_back(WindowStop(box.Handle(), wingui::AccessibleRole::CheckBox, {}, &categoriesPage_));
        // The links all read "Details", so each stop also carries its category's caption to tell
        // them apart.
        for (int k = 1; k <= kCategoryCount; ++k) stops.push_back(LinkStop(*DetailsLink(k), categories::Caption(k)));
        stops.push_back(PictureStop(categoriesBackArrow_, L"Back"));
        stops.push_back(PictureStop(categoriesNextArrow_, L"Next"));
    } else if (page == wizard::Page::Startup) {
        stops.push_back(WindowStop(startWithWindowsBox_.Handle(), wingui::AccessibleRole::CheckBox, {}, &startupPage_));
        stops.push_back(PictureStop(startupBackArrow_, L"Back"));
    }
    // The button is added last on every page, and the index below relies on that: it is 0 on the
    // welcome page, where the button is the only stop, and 2 on the start-up page, after the box
    // and the arrow.
    stops.push_back(ButtonStop(ButtonOf(page)));
    // Taken before the vector is moved from, since its size cannot be relied on afterwards.
    const int button = static_cast<int>(stops.size()) - 1;
    SetFocusStops(std::move(stops), button);
}

void SetupWizard::LoadCategoryBoxes() {
    // Reads the mask held in settings_, so ticks that were not applied are overwritten.
    const wizard::Boxes boxes = wizard::BoxesFromMask(settings_.Mask);
    for (int k = 1; k <= kCategoryCount; ++k) CategoryBox(k)->SetChecked(boxes[k - 1]);
}

void SetupWizard::Go(wizard::Move move) {
    const std::optional<wizard::Step> step = wizard::Navigate(page_, move);
    // No step means that the move leads nowhere from this page; boxes and page stay as they are.
    if (!step) return;
    // The boxes are set before the page is raised, so it comes up with the right ticks.
    if (step->reloadBoxes) LoadCategoryBoxes();
    if (step->presetStartup) PresetStartWithWindowsBox();
    ShowPage(step->to);
}

void SetupWizard::PresetStartWithWindowsBox() {
    // On the first entry to page 3, while the box is still cleared, this is
    // a change exactly when autostart is on.
    if (startWithWindowsBox_.Checked() != settings_.StartWithWindows) StartupChanged = true;
    startWithWindowsBox_.SetChecked(settings_.StartWithWindows);
}

bool SetupWizard::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_RETURN && key != VK_ESCAPE) return SkinnedWindow::DialogKey(key, repeat);
    // A held key is swallowed: otherwise one long Enter would press Next and then go on to press
    // the Apply of the page that follows.
    if (repeat) return true;
    if (key == VK_ESCAPE) Close();
    // A Details link that Tab reached is followed; elsewhere Enter presses the page's button.
    else if (!PressFocusedLink()) PressPageButton(page_);
    return true;
}

// The mouse passes the page its button was built for, Enter the page in front; both run the same
// handler.
void SetupWizard::PressPageButton(wizard::Page page) {
    switch (page) {
    case wizard::Page::Welcome:
        OnWelcomeNext();
        break;
    case wizard::Page::Categories:
        OnCategoriesApply();
        break;
    case wizard::Page::Startup:
        OnStartupApply();
        break;
    }
}

void SetupWizard::OnWelcomeNext() { Go(wizard::Move::Next); }

// ---------------------------------------------------------------- saving

bool SetupWizard::SaveCategoryBoxes() {
    wizard::Boxes boxes{};
    for (int k = 1; k <= kCategoryCount; ++k) boxes[k - 1] = CategoryBox(k)->Checked();
    // The setting changes before it is written, so after a failed write settings_ still holds the
    // new mask.
    settings_.Mask = wizard::MaskFromBoxes(boxes);
    return settings_.SaveMask();
}

bool SetupWizard::SaveStartupChoice() {
    settings_.StartWithWindows = startWithWindowsBox_.Checked();
    // The entry is looked up only when autostart is not wanted. With the box ticked, false here
    // means "not looked up", not "absent".
    const bool entryExists = !settings_.StartWithWindows && AutostartEntryExists();
    switch (wizard::AutostartFor(settings_.StartWithWindows, entryExists)) {
    // The entry gets the path of the running program.
    case wizard::AutostartChange::Write: return WriteAutostartEntry(win32::ModuleFilePath());
    case wizard::AutostartChange::Remove: return RemoveAutostartEntry();
    case wizard::AutostartChange::Keep: break;
    }
    // Having nothing to change counts as saved.
    return true;
}

void SetupWizard::TellSaving(bool saved, bool reported) {
    // An empty result means there is nothing to tell, and no window opens.
    if (const auto message = wizard::SavingMessage(saved, reported)) calls_.ShowMessage(*message);
}

// Passes true for reported whatever was changed, unlike the start-up page, which passes
// StartupChanged.
void SetupWizard::OnCategoriesApply() { TellSaving(SaveCategoryBoxes(), true); }

void SetupWizard::OnStartupApply() {
    const bool startupSaved = SaveStartupChoice();
    // Each save runs in a statement of its own. Joined directly with &&, a failed autostart change
    // would skip the saving of the mask.
    const bool maskSaved = SaveCategoryBoxes();
    TellSaving(startupSaved && maskSaved, StartupChanged);
    // Closes after a failed save too; the message, if there is one, comes first.
    Close();
}

void SetupWizard::OnDetailsLinkClick(int category) {
    calls_.ShowCategoryInfo(category, categories::Caption(category), where_);
}

// ---------------------------------------------------------------- highlight

void SetupWizard::AddPageButton(wingui::PagePanel& page, wingui::Image& background, skin::ButtonControls& button,
                                std::vector<skin::PictureButton>& group, const wchar_t* text, wizard::Page owner) {
    ::AddPictureButton(page, button, {.left = 140, .top = 327, .text = text, .captionDx = 14, .captionDy = 4});
    // Filled before the binding below, which takes element 0.
    group = {button.Parts()};
    // The handlers keep a reference to group, so it must be a member that lives as long as the
    // controls; a local vector would leave them dangling. The owner page is copied.
    skin::BindPictureButton(
        group[0], [this, owner](wingui::Control&) { PressPageButton(owner); },
        [&group](wingui::Control&, int, int) { skin::HoverButton(group, 0); });
    // Over the page's background, its button goes out.
    background.OnMouseMove = [&group](wingui::Control&, int, int) { skin::RestoreButtons(group); };
}

void SetupWizard::RestoreAll() {
    for (auto* group : {&welcomeButtons_, &categoriesButtons_, &startupButtons_}) skin::RestoreButtons(*group);
}

void ShowWizard(Settings& settings, const Locations& where, WizardCalls calls) {
    // The wizard is handed over with its ownership, so no pointer to it may be kept here. It holds
    // settings and where by reference, and both must last until the modal run is over.
    wingui::Window::ShowModalThenRelease(std::make_unique<SetupWizard>(settings, where, calls));
}
