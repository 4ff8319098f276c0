// The keep-list window: the files, folders and registry values the user
// keeps from every cleaning, with "Remove entry" to let one be cleaned again.
#pragma once

#include <string>
#include <vector>

#include "cleaning/KeepList.h"
#include "settings/KeepListStore.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/ListBox.h"

// The window's calls on the stored keep list and its one message, handed to
// it so that tests can refuse a removal without a message window showing.
struct KeepListCalls {
    std::vector<KeepEntry> (*Load)();
    // True when the entry is no longer stored.
    bool (*Remove)(const KeepEntry& entry);
    void (*Tell)(const std::wstring& message);
    // The stored values no analysis can use; listed after the entries as
    // "not used: ..." and removable like them.
    std::vector<UnusedKeepEntry> (*LoadUnused)() = nullptr;
    // True for an entry that is itself a link, which keeps nothing; asked
    // once per file or folder entry as the window lists them, and such an
    // entry is listed as "not used" (a link).
    bool (*IsLink)(const KeepEntry& entry) = nullptr;
    // Every folder a file category cleans: a folder entry at or above one
    // says that it keeps all of it.
    std::vector<std::wstring> (*Places)() = nullptr;
};
// The stored keep list and the message window.
KeepListCalls SystemKeepListCalls();

inline constexpr const wchar_t* kKeepListEmptyText = L"Your keep list is empty.";
inline constexpr const wchar_t* kKeepEntryNotRemovedText =
    L"The entry could not be removed from your keep list. It stays kept.";

class KeepListWindow : public OneButtonWindow {
public:
    // Reads the stored entries once, here, and asks once whether each file
    // or folder entry is itself a link.
    explicit KeepListWindow(KeepListCalls calls = SystemKeepListCalls());
    ~KeepListWindow() override;

    // The entries as listed, one per line of the list.
    const std::vector<KeepEntry>& Entries() const { return entries_; }
    const std::vector<UnusedKeepEntry>& Unused() const { return unused_; }
    const wingui::ListBox& List() const { return list_; }
    const skin::ButtonControls& RemoveButton() const { return removeButton_; }
    // Removes the selected entry from the stored list and from the window;
    // a failure is told and the entry stays listed.
    void RemoveSelected();

    // Every label with its name, the buttons' captions included.
    NamedLabels Labels();

protected:
    // Esc closes; Enter presses the focused button, elsewhere Close.
    bool DialogKey(WPARAM key, bool repeat) override;
    // Delete in the list removes the selected entry.
    bool OnListBoxKey(UINT key, HWND list) override;

private:
    bool Empty() const { return entries_.empty() && unused_.empty(); }
    void AddTexts();
    // The list, or the empty state's text with "Remove entry" greyed.
    void ShowListOrEmptyState();

    KeepListCalls calls_;
    std::vector<KeepEntry> entries_;
    std::vector<UnusedKeepEntry> unused_;  // listed after the entries
    wingui::Label introLabel_;
    wingui::Label emptyLabel_;
    wingui::Label hintLabel_;
    wingui::ListBox list_;
    skin::ButtonControls removeButton_;
};

// Opens the keep-list window, shows it modally and releases it. The tray
// application keeps a second one from opening meanwhile.
void ShowKeepList(KeepListCalls calls = SystemKeepListCalls());
