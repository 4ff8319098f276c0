/*
 * Shows one category's explanation in a small modal window, with a link to where its items live.
 * ShowCategoryInfo builds the window, fills it through SetCategory and hands it over to be shown.
 * SetCategory also stores the number in category_, and a click on the link looks up that
 * category's row to choose between the registry editor, a folder and an address. The registry
 * category gets a second link to the Restore window, which moves the first one up.
 */
#include "ui/CategoryInfoWindow.h"

#include "cleaning/Categories.h"
#include "resources/Art.h"
#include "ui/RestoreWindow.h"
#include "win32/DebugLog.h"
#include "base/ExternalNames.h"

namespace {
// Both links fit above the button at 258: alone, the first covers 224 to 238; as one of two it
// covers 214 to 228, and the second starts at 234.
constexpr int kLinkTop = 224;
constexpr int kFirstOfTwoLinksTop = 214;
constexpr int kSecondLinkTop = 234;
}  // namespace

CategoryInfoWindow::CategoryInfoWindow(const Locations& where, ShellCalls shell)
    : OneButtonWindow({40, std::nullopt}), where_(where), shell_(shell) {
    CreateSkinned(external::kCategoryInfoWindowClass, L"Information", ART_SKIN_INFO);
    AddActionLabel(24, L"Information");

    infoLabel_.SetBounds(24, 36, 300, 172);
    infoLabel_.Font = SkinFont(11, true);
    infoLabel_.Alignment = wingui::TextAlign::Center;
    infoLabel_.VerticalCentre = true;
    infoLabel_.WordWrap = true;
    AddControl(infoLabel_);

    linkLabel_.SetBounds(24, kLinkTop, 300, 14);
    linkLabel_.Font = SkinFont(11, true, wingui::kBlue);
    linkLabel_.Font.Underline = true;
    linkLabel_.Alignment = wingui::TextAlign::Center;
    linkLabel_.Cursor = wingui::CursorShape::Hand;
    linkLabel_.OnClick = [this](wingui::Control&) { OnLinkClick(); };
    AddControl(linkLabel_);
    // A placeholder until SetCategory puts in the category's own link text.
    SetLinkText(L"Open folder");

    restoreLink_.SetBounds(24, kSecondLinkTop, 0, 0);
    restoreLink_.Font = linkLabel_.Font;
    restoreLink_.Cursor = wingui::CursorShape::Hand;
    restoreLink_.SetAutoSize(true);
    restoreLink_.OnClick = [this](wingui::Control&) { ShowRestore(where_); };
    AddControl(restoreLink_);
    restoreLink_.SetCaption(L"Restore removed values\u2026");  // sized once it has its host
    // Centred by its measured width: on a background 348 wide, a link 120 wide would start at (348
    // - 120) / 2 = 114.
    restoreLink_.SetBounds((background_.Width() - restoreLink_.Width()) / 2, kSecondLinkTop, restoreLink_.Width(),
                           restoreLink_.Height());

    AddPictureButton(closeButton_, 118, 258, L"Close");
    BindCloseButtonAndCutOutline();
    // Needed even before a category is set, because this call also registers the focus stops.
    ShowRestoreLink(false);
}

// The labels are members and die before the base class destructor runs, so the handle is destroyed
// here, while they still exist.
CategoryInfoWindow::~CategoryInfoWindow() { DestroyHandle(); }

SkinnedWindow::NamedLabels CategoryInfoWindow::Labels() {
    // The insertion below counts on this order: begin() + 3 is the close button, so the second
    // link lands just before it.
    NamedLabels labels = {{"ActionLabel", &actionLabel_},
                          {"InfoLabel", &infoLabel_},
                          {"LinkLabel", &linkLabel_},
                          {"CloseButton", &closeButton_.caption}};
    // The second link only where it shows: the registry category's.
    if (restoreLink_.Visible()) labels.insert(labels.begin() + 3, {"RestoreLink", &restoreLink_});
    return labels;
}


void CategoryInfoWindow::OnLinkClick() {
    // category_ is 0 until SetCategory has run, and Of is asked only for a category that exists.
    if (!categories::Exists(category_)) return;
    // linkTarget has two readings: a place for the registry editor, or an address for the shell.
    const categories::Row& row = categories::Of(category_);
    switch (row.linkOpens) {
    case categories::LinkOpens::RegistryEditor:
        shell_.OpenRegeditAt(row.linkTarget);
        return;
    case categories::LinkOpens::FirstLocation: {
        // None when the browser is not installed or the location guard
        // refused every folder.
        const std::vector<std::wstring> folders = categories::FoldersOf(where_, category_);
        // A category may have several folders; the link opens just the first.
        if (!folders.empty()) Open(folders.front());
        return;
    }
    case categories::LinkOpens::Address:
        Open(row.linkTarget);
        return;
    case categories::LinkOpens::Nothing:
        return;
    }
}

// The shell's result goes to the debug log call and no further, so callers do not learn whether
// the place opened.
void CategoryInfoWindow::Open(const std::wstring& place) {
    win32::DebugLogShellExecute(place,
                                shell_.ShellExecute(Handle(), L"open", place.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

void CategoryInfoWindow::SetCategory(int category, const std::wstring& title) {
    actionLabel_.SetCaption(title);
    infoLabel_.SetCaption(categories::Explanation(category));
    SetLinkText(categories::LinkText(category));
    category_ = static_cast<std::uint8_t>(category);
    // Exists is tested first, so that an unknown number hides the second link without a row being
    // looked up.
    ShowRestoreLink(categories::Exists(category) && categories::Of(category).registry);
}

void CategoryInfoWindow::ShowRestoreLink(bool shown) {
    // With two links the first moves up, so that both stay above the button.
    linkLabel_.SetBounds(linkLabel_.Left(), shown ? kFirstOfTwoLinksTop : kLinkTop, linkLabel_.Width(),
                         linkLabel_.Height());
    restoreLink_.SetVisible(shown);
    // The list is built anew on each call, in the order from top to bottom, so a hidden link never
    // stays a focus stop.
    std::vector<wingui::FocusStop> stops = {TextStop(infoLabel_), LinkStop(linkLabel_)};
    if (shown) stops.push_back(LinkStop(restoreLink_));
    SetStopsBeforeButton(std::move(stops));
}

void CategoryInfoWindow::SetLinkText(const std::wstring& text) {
    // As wide as its text and centred in the window: a link longer than the
    // explanation's column (the history of opened documents) reaches into
    // the margins beside it instead of losing its ends.
    linkLabel_.SetAutoSize(true);
    // Automatic sizing is on before the caption changes, so the width read next is that of the new
    // text.
    linkLabel_.SetCaption(text);
    const int width = linkLabel_.Width();
    // Top is kept as it is, since ShowRestoreLink decides the height at which the link stands.
    linkLabel_.SetBounds((background_.Width() - width) / 2, linkLabel_.Top(), width, linkLabel_.Height());
}

// The window keeps a reference to where, not a copy, so the caller's locations must outlive it.
void ShowCategoryInfo(int category, const std::wstring& title, const Locations& where) {
    auto form = std::make_unique<CategoryInfoWindow>(where);
    form->SetCategory(category, title);
    wingui::Window::ShowModalThenRelease(std::move(form));
}
