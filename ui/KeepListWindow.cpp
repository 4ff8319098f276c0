/*
 * Shows the stored keep list in a list box and removes the chosen line through the calls in
 * KeepListCalls. The constructor loads the usable entries into entries_ and the others into
 * unused_, and the box lists both as one run, entries first. A line's index is therefore also its
 * place in the two vectors, so a change to one must be made to the other. The button, Enter on it
 * and Delete in the list meet in RemoveSelected, which ends by letting ShowListOrEmptyState choose
 * between the list and the empty text.
 */
#include "ui/KeepListWindow.h"

#include <algorithm>

#include "resources/Art.h"
#include "base/ExternalNames.h"
#include "cleaning/locations/SystemLocations.h"
#include "settings/KeepListStore.h"
#include "ui/KeepListLines.h"
#include "ui/MessageWindow.h"

namespace {

// The list ends at 318 (56 + 262), above the buttons placed at 342.
constexpr int kListLeft = 14;
constexpr int kListTop = 56;
constexpr int kListWidth = 492;
constexpr int kListHeight = 262;
// The kind words fit in front of the paths.
constexpr int kPathTabStop = 52;
// The focus stops, in reading order.
enum Stop { kListStop, kEmptyTextStop, kRemoveStop, kCloseStop };

}  // namespace

// The fields are plain function pointers, so these lambdas must not capture anything: one with a
// capture would not convert.
KeepListCalls SystemKeepListCalls() {
    KeepListCalls calls{};
    calls.Load = [] { return LoadKeepEntries(); };
    calls.Remove = [](const KeepEntry& entry) { return RemoveKeepEntry(entry); };
    calls.Tell = [](const std::wstring& message) { ShowMessageWindow(message); };
    calls.LoadUnused = [] { return LoadUnusedKeepEntries(); };
    calls.IsLink = [](const KeepEntry& entry) { return IsKeepEntryALink(entry); };
    // The locations are discovered when the window asks, not when this table is built.
    calls.Places = [] { return CleanedPlaces(DiscoverLocations()); };
    return calls;
}

KeepListWindow::KeepListWindow(KeepListCalls calls) : OneButtonWindow({32, std::nullopt}), calls_(calls) {
    CreateSkinned(external::kKeepListWindowClass, L"Keep list", ART_SKIN_KEEPLIST);
    AddActionLabel(16, L"Keep list");
    AddTexts();
    list_.Create(Handle(), kListLeft, kListTop, kListWidth, kListHeight, FontFor(SkinFont(11, false)), kPathTabStop);
    AddPictureButton(removeButton_, 138, 342, L"Remove entry");
    AddPictureButton(closeButton_, 266, 342, L"Close");

    // The handlers stand in the order of the buttons: removal first, closing second.
    BindButtons({removeButton_.Parts(), closeButton_.Parts()},
                {[this](wingui::Control&) { RemoveSelected(); }, [this](wingui::Control&) { Close(); }});
    CutOutline();

    // Sorting comes before the links are split off; the split is stable, so both parts keep this
    // order.
    entries_ = KeepListOrder(calls_.Load ? calls_.Load() : std::vector<KeepEntry>{});
    if (calls_.LoadUnused) unused_ = calls_.LoadUnused();
    if (calls_.IsLink) {
        // A registry value is never asked about, as the kind is tested first. With folder A, link
        // B and file C, the front becomes A, C and links points at B.
        const auto links = std::stable_partition(entries_.begin(), entries_.end(), [this](const KeepEntry& entry) {
            return entry.Kind == KeepKind::Value || !calls_.IsLink(entry);
        });
        // The paths are copied before the erase below, which destroys these entries. The path
        // becomes the unused line's name, which RemoveSelected later hands to Remove.
        for (auto link = links; link != entries_.end(); ++link) unused_.push_back({link->What, L"a link"});
        entries_.erase(links, entries_.end());
    }
    const std::vector<std::wstring> places = calls_.Places ? calls_.Places() : std::vector<std::wstring>{};
    std::vector<std::wstring> lines;
    for (const KeepEntry& entry : entries_) lines.push_back(KeepListLine(entry, places));
    // Added after the entries, since RemoveSelected takes an index from entries_.size() on as one
    // into unused_.
    for (const UnusedKeepEntry& entry : unused_) lines.push_back(UnusedKeepListLine(entry.Name, entry.Why));
    list_.SetLines(std::move(lines));
    if (!Empty()) list_.Select(0);

    // The focus starts on the list when it holds entries, else on Close.
    std::vector<wingui::FocusStop> stops = {
        WindowStop(list_.Handle(), wingui::AccessibleRole::List, L"Keep list"), TextStop(emptyLabel_),
        ButtonStop(removeButton_), ButtonStop(closeButton_)};
    // The stops must stand in the order of enum Stop, whose values serve as indexes: the list is 0
    // and Close is 3. The vectors are filled by now, so Empty() can be relied on.
    SetFocusStops(std::move(stops), Empty() ? kCloseStop : kListStop);
    ShowListOrEmptyState();
}

// The handle goes here, while the labels, list and buttons still exist; members are destroyed
// after this body has run.
KeepListWindow::~KeepListWindow() { DestroyHandle(); }

void KeepListWindow::AddTexts() {
    introLabel_.SetBounds(16, 34, 488, 16);
    introLabel_.Font = SkinFont(11, false);
    introLabel_.VerticalCentre = true;
    introLabel_.SetCaption(L"No cleaning removes these files, folders and registry values.");
    AddControl(introLabel_);

    // This text and the hint lie within the list's area (56 to 318), so they and the list must not
    // be visible together.
    emptyLabel_.SetBounds(40, 140, 440, 24);
    emptyLabel_.Font = SkinFont(13, true, wingui::RGBColor(102, 102, 102));
    emptyLabel_.Alignment = wingui::TextAlign::Center;
    emptyLabel_.VerticalCentre = true;
    emptyLabel_.SetCaption(kKeepListEmptyText);
    AddControl(emptyLabel_);

    hintLabel_.SetBounds(40, 170, 440, 48);
    hintLabel_.Font = SkinFont(11, false, wingui::RGBColor(102, 102, 102));
    hintLabel_.Alignment = wingui::TextAlign::Center;
    hintLabel_.WordWrap = true;
    hintLabel_.SetCaption(
        L"To keep a file, a folder or a registry value, right-click its line in Details and choose \"Always "
        L"keep\".");
    AddControl(hintLabel_);
}

void KeepListWindow::ShowListOrEmptyState() {
    const bool empty = Empty();
    if (empty) {
        // The focus leaves the list and the button about to be greyed for
        // Close; a hidden list would keep the keyboard and lose every key.
        const int focused = Focus().Focused();
        if (focused == kListStop || focused == kRemoveStop) SetFocusStops(Focus().Stops(), kCloseStop);
        // The call above moves the window's own focus stop; this one moves the system's keyboard
        // focus, and does so before the list is hidden.
        if (GetFocus() == list_.Handle()) SetFocus(Handle());
    }
    ShowWindow(list_.Handle(), empty ? SW_HIDE : SW_SHOW);
    emptyLabel_.SetVisible(empty);
    hintLabel_.SetVisible(empty);
    // The casts give the braced list the one element type that looping over it needs.
    for (wingui::Control* part : {static_cast<wingui::Control*>(&removeButton_.normal),
                                  static_cast<wingui::Control*>(&removeButton_.highlighted),
                                  static_cast<wingui::Control*>(&removeButton_.caption)})
        part->SetEnabled(!empty);
    // A greyed button is not lit, even under the pointer that pressed it.
    if (empty) skin::RestoreButtons({removeButton_.Parts()});
}

void KeepListWindow::RemoveSelected() {
    const int index = list_.Selected();
    const int entries = static_cast<int>(entries_.size());
    if (index < 0 || index >= entries + static_cast<int>(unused_.size())) return;
    // An unused one is removed by its stored name, as an entry is.
    const KeepEntry chosen = index < entries ? entries_[static_cast<size_t>(index)]
                                             : KeepEntry{KeepKind::File, unused_[static_cast<size_t>(index - entries)].Name};
    // The store is changed first, and the vectors and the list follow only on success, so a
    // refusal leaves the window as it was. Remove and Tell are called without a test and must be
    // set, unlike the other calls.
    if (!calls_.Remove(chosen)) {
        calls_.Tell(kKeepEntryNotRemovedText);
        return;
    }
    // The count was taken before the erase, so it still marks where the unused lines begin.
    if (index < entries)
        entries_.erase(entries_.begin() + index);
    else
        unused_.erase(unused_.begin() + (index - entries));
    list_.RemoveLine(index);
    // The next entry takes the selection, or the last when the removed one was last.
    const int left = static_cast<int>(entries_.size() + unused_.size());
    if (left > 0) list_.Select(std::min(index, left - 1));
    ShowListOrEmptyState();
}

bool KeepListWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_ESCAPE && key != VK_RETURN) return SkinnedWindow::DialogKey(key, repeat);
    // A held key acts once; its repeats are swallowed here.
    if (repeat) return true;
    // PressFocused first follows the system's focus: a click into the list
    // after Tab reached "Remove entry" makes Enter close, not remove.
    if (key == VK_RETURN && Focus().Focused() == kRemoveStop && PressFocused()) return true;
    Close();
    return true;
}

bool KeepListWindow::OnListBoxKey(UINT key, HWND list) {
    // False reports the key as not handled, for another list as for another key.
    if (list != list_.Handle() || key != VK_DELETE) return false;
    RemoveSelected();
    return true;
}

SkinnedWindow::NamedLabels KeepListWindow::Labels() {
    return {{"ActionLabel", &actionLabel_},
            {"IntroLabel", &introLabel_},
            {"EmptyLabel", &emptyLabel_},
            {"HintLabel", &hintLabel_},
            {"RemoveButton", &removeButton_.caption},
            {"CloseButton", &closeButton_.caption}};
}

void ShowKeepList(KeepListCalls calls) {
    wingui::Window::ShowModalThenRelease(std::make_unique<KeepListWindow>(calls));
}
