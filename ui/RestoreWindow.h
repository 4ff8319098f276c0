// The Restore window: the undo backups of removed registry values, newest
// first, the values of the one selected, and "Restore", which puts back those
// absent now after one question. Also the way to the cleaning logs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cleaning/registry/BackupRestore.h"
#include "cleaning/KeepList.h"
#include "cleaning/locations/Locations.h"
#include "ui/ShellCalls.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/ListBox.h"
#include "wingui/ReadOnlyTextBox.h"

// What the window does to the machine, handed to it so that tests can watch
// and answer without a registry change or a question on the screen.
struct RestoreCalls {
    // The backups to list, newest first.
    std::function<std::vector<RegBackup>()> ListBackups;
    // True when the user says yes to the question.
    std::function<bool(HWND owner, const std::wstring& question)> Ask;
    // Puts back what the backup holds (cleaning/registry/BackupRestore: RestoreValues).
    std::function<RestoreResult(const std::vector<BackupValue>&)> Restore;
    // Puts a value restored onto the keep list; true when it is stored.
    std::function<bool(const KeepEntry&)> Keep;
    // The folder of the cleaning logs.
    std::wstring LogDir;
    ShellCalls Shell{};
};
// The real calls: the backups in RegBackupDir(), a message box, the restore
// through where's reg.exe and temporary folder, the shell.
RestoreCalls SystemRestoreCalls(const Locations& where);

class RestoreWindow : public SkinnedWindow {
public:
    explicit RestoreWindow(RestoreCalls calls);
    ~RestoreWindow() override;

    // Every label with its name, the buttons' captions included.
    NamedLabels Labels();
    const wingui::ListBox& Backups() const { return backups_; }
    const wingui::ReadOnlyTextBox& Values() const { return values_; }
    const wingui::ReadOnlyTextBox& Report() const { return report_; }
    // Selects a backup as the user's click would, showing its values.
    void SelectBackup(int index);
    // "Restore", as its button.
    void OnRestoreButton();

protected:
    bool OnCommand(UINT code, HWND control) override;
    // Esc closes; Enter presses the focused button or link, "Restore" when
    // the focus is in a list.
    bool DialogKey(WPARAM key, bool repeat) override;
    HBRUSH OnControlColor(HDC dc, HWND control) override;

private:
    void AddLabels();
    void AddLinks();
    void LoadBackups();
    void ShowSelectedValues();
    void ShowReport(const std::vector<std::wstring>& lines);
    void OnOpenLogs();
    void OnOpenNewestLog();
    void Open(const std::wstring& place);

    RestoreCalls calls_;
    std::vector<RegBackup> list_;  // as the list box shows them
    wingui::Label backupsCaption_;
    wingui::Label valuesCaption_;
    wingui::Label logsLink_;
    wingui::Label newestLogLink_;
    wingui::ListBox backups_;
    wingui::ReadOnlyTextBox values_;
    wingui::ReadOnlyTextBox report_;
    skin::ButtonControls restoreButton_;
    skin::ButtonControls closeButton_;
};

// Opens the Restore window, shows it modally and releases it.
void ShowRestore(const Locations& where);
