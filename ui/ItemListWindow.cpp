#include "ui/ItemListWindow.h"

#include <algorithm>
#include <utility>

#include "cleaning/CleaningLog.h"
#include "resources/Art.h"
#include "settings/KeepListStore.h"
#include "ui/KeepListLines.h"
#include "ui/MessageWindow.h"
#include "win32/FileSystem.h"
#include "base/ExternalNames.h"

namespace {

constexpr int kInfoListTop = 32;

// The folder of a full path: all before its last backslash.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

}  // namespace

// Short names expanded as the stored keep list expands them.
KeepCalls SystemKeepCalls() { return {&AddKeepEntry, &LongPathName}; }

ItemListWindow::ItemListWindow(ItemListSource& items, KeepCalls keep, std::vector<std::wstring> cleanedPlaces)
    : OneButtonWindow({kInfoListTop, std::nullopt}),
      items_(items),
      keep_(std::move(keep)),
      cleanedPlaces_(std::move(cleanedPlaces)) {
    CreateSkinned(external::kItemListWindowClass, L"Details", ART_SKIN_DETAILS);
    AddActionLabel(16, L"Details");
    // The sizes' column is sized by a text wider than any size text
    // ("1023 bytes", "1023.9 MB").
    list_.Create(Handle(), 14, kInfoListTop, 470, 505, FontFor(SkinFont(11, false)), *this,
                 items_.Values() ? std::wstring() : L"1023.9 bytes");
    AddPictureButton(closeButton_, 190, 562, L"Close");

    BindCloseButtonAndCutOutline();
    // The list is where the focus starts, as it holds what the window is for.
    SetStopsBeforeButton({WindowStop(list_.Handle(), wingui::AccessibleRole::List, L"Details")}, true);
}

ItemListWindow::~ItemListWindow() { DestroyHandle(); }

void ItemListWindow::NameCategory(const std::wstring& caption) {
    const std::wstring title = L"Details - " + caption;
    SetWindowTextW(Handle(), title.c_str());
    actionLabel_.SetCaption(title);
}

void ItemListWindow::Note(int index, std::wstring& text) const {
    if (items_.Ticks().Kept(index)) {
        text = L"kept";
        return;
    }
    const std::optional<std::uint64_t> size = items_.Size(index);
    text = size ? ShortSizeText(*size) : std::wstring();
}

wingui::PopupMenu ItemListWindow::MenuFor(int line) {
    wingui::PopupMenu menu;
    if (line < 0 || line >= items_.Count()) return menu;
    if (items_.Values()) {
        menu.Add(L"Always keep this value", [this, line] { AlwaysKeep(line, KeepKind::Value); });
    } else {
        menu.Add(L"Always keep this file", [this, line] { AlwaysKeep(line, KeepKind::File); });
        if (const std::optional<std::wstring> folder =
                FolderToOfferKeeping(items_.KeepName(line), cleanedPlaces_, keep_.expand))
            menu.Add(KeepFolderMenuText(*folder), [this, line] { AlwaysKeep(line, KeepKind::Folder); });
    }
    return menu;
}

void ItemListWindow::AlwaysKeep(int line, KeepKind kind) {
    const std::wstring name = items_.KeepName(line);
    KeepEntry entry{kind, kind == KeepKind::Folder ? FolderOf(name) : name};
    if (!keep_.add || !keep_.add(entry)) {
        ShowMessageWindow(L"The keep list could not be saved.");
        return;
    }
    // What the entry keeps, no removal of this analysis may take either.
    const KeepList kept({std::move(entry)}, keep_.expand);
    ItemTicks& ticks = items_.Ticks();
    // The lines of one folder follow each other: its long form is asked for
    // once per run of them, not once per line.
    std::wstring folder;
    KeptInFolder inFolder;
    for (int i = 0; i < items_.Count(); ++i) {
        // Unticked ones too: no later tick may bring a kept item back.
        const std::wstring item = items_.KeepName(i);
        bool keeps = false;
        if (items_.Values()) {
            keeps = kept.KeepsValue(item);
        } else if (const size_t cut = item.find_last_of(L"\\/"); cut != std::wstring::npos) {
            if (i == 0 || item.compare(0, cut + 1, folder) != 0 || folder.size() != cut + 1) {
                folder = item.substr(0, cut + 1);
                inFolder = kept.ForFolder(folder);
            }
            keeps = inFolder.Keeps(std::wstring_view(item).substr(cut + 1));
        }
        if (keeps) ticks.Keep(i);
    }
    list_.Redraw();
}

bool ItemListWindow::DialogKey(WPARAM key, bool repeat) {
    if (key == VK_SPACE && list_.Handle() && GetFocus() == list_.Handle()) {
        // A held Space flips once.
        if (!repeat) list_.ToggleSelected();
        return true;
    }
    return OneButtonWindow::DialogKey(key, repeat);
}

bool ItemListWindow::OnNotify(const NMHDR& header, LRESULT& result) { return list_.Notify(header, result); }

bool ItemListWindow::OnContextMenu(HWND over, std::optional<wingui::Point> screen) {
    if (!list_.Handle() || over != list_.Handle()) return false;
    int line = -1;
    POINT at{};
    if (screen) {
        at = {screen->X, screen->Y};
        line = list_.LineAt(at);
    } else {
        line = list_.FocusedLine();
        const std::vector<int> selected = list_.Selected();
        if ((line < 0 || std::find(selected.begin(), selected.end(), line) == selected.end()) && !selected.empty())
            line = selected.front();
        if (line >= 0) at = list_.BelowLine(line);
    }
    if (line >= 0) MenuFor(line).Popup(Handle(), at);
    return true;
}
