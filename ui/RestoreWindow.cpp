/*
 * Lists the undo backups, shows the values of the selected one and puts them back once the user
 * agrees. LoadBackups fills list_ and the backup box in the same order, so the box's selection is
 * an index into list_. A new selection arrives in OnCommand and refreshes the values; the button
 * or Enter leads to OnRestoreButton, which asks, takes the lock, restores, adds to the keep list
 * and reports. Listing, asking, restoring and keeping go through calls_, so they can be replaced.
 */
#include "ui/RestoreWindow.h"

#include <algorithm>

#include "base/ExternalNames.h"
#include "base/Text.h"
#include "cleaning/CleaningLog.h"
#include "cleaning/CleaningLogFile.h"
#include "cleaning/RunLocks.h"
#include "cleaning/registry/StaleValues.h"
#include "cleaning/locations/SystemLocations.h"
#include "resources/Art.h"
#include "settings/KeepListStore.h"
#include "ui/RestoreLines.h"
#include "win32/DebugLog.h"
#include "win32/FileSystem.h"
#include "cleaning/registry/RegFiles.h"

namespace {

// The boxes' heights are given in the constructor and must fit these tops: 52 + 120 ends at 172,
// 200 + 160 at 360 and 384 + 120 at 504. The captions sit 18 above the first two boxes.
constexpr int kLeft = 14;
constexpr int kWidth = 470;
constexpr int kBackupsTop = 52;
constexpr int kValuesTop = 200;
constexpr int kReportTop = 384;
constexpr int kLinksTop = 516;
constexpr int kButtonsTop = 562;

wingui::FontStyle LinkFont() {
    wingui::FontStyle font = SkinFont(11, false, wingui::kBlue);
    font.Underline = true;
    return font;
}

// The two text boxes take their lines in this form, while the backup list takes the vector itself.
base::StringList ListOf(const std::vector<std::wstring>& lines) {
    base::StringList list;
    for (const std::wstring& line : lines) list.Add(line);
    return list;
}

// The newest cleaning log in the folder, by the stamp in its name; empty when there is none.
std::wstring NewestLogIn(const std::wstring& dir) {
    if (dir.empty()) return {};
    std::wstring newest;
    // The wildcard narrows the search and IsLogFileName decides. Names are compared in capitals,
    // as otherwise one in small letters would sort after the same name in capitals.
    for (const std::wstring& name : FileNamesIn(dir, LogWildcard()))
        if (IsLogFileName(name) && (newest.empty() || base::UpperAscii(name) > base::UpperAscii(newest)))
            newest = name;
    return newest.empty() ? std::wstring() : dir + L"\\" + newest;
}

}  // namespace

RestoreCalls SystemRestoreCalls(const Locations& where) {
    RestoreCalls calls;
    // The lambda holds its own copy of where, as it is called after this function has returned.
    // The inner lambda refers to that copy, which lasts through the call to ListRegBackups.
    calls.ListBackups = [where] {
        const RestoreRules rules{where.WinDir, [&where](const std::wstring& text) { return ExpandPathVars(text, where); }};
        return ListRegBackups(RegBackupDir(), rules);
    };
    calls.Ask = [](HWND owner, const std::wstring& question) {
        // The window owns the question, so it cannot be used while the box is open. Any answer but
        // Yes counts as no.
        return MessageBoxW(owner, question.c_str(), L"Restore", MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // Copied out so that the restore call carries two strings instead of the whole Locations.
    const std::wstring sysDir = where.SysDir;
    const std::wstring script = RegScriptPath(where);
    calls.Restore = [sysDir, script](const std::vector<BackupValue>& values) {
        return RestoreValues(values, sysDir, script);
    };
    calls.Keep = [](const KeepEntry& entry) { return AddKeepEntry(entry); };
    calls.LogDir = CleaningLogDir();
    calls.Shell = SystemShellCalls();
    return calls;
}

// The window comes first, as the boxes need its handle for their creation.
RestoreWindow::RestoreWindow(RestoreCalls calls) : SkinnedWindow({32, std::nullopt}), calls_(std::move(calls)) {
    CreateSkinned(external::kRestoreWindowClass, L"Restore", ART_SKIN_DETAILS);
    AddActionLabel(16, L"Restore registry values");
    AddLabels();
    AddLinks();

    const HFONT font = FontFor(SkinFont(11, false));
    backups_.Create(Handle(), kLeft, kBackupsTop, kWidth, 120, font, 0);
    values_.Create(Handle(), kLeft, kValuesTop, kWidth, 160, font);
    report_.Create(Handle(), kLeft, kReportTop, kWidth, 120, font);

    AddPictureButton(restoreButton_, 112, kButtonsTop, L"Restore");
    AddPictureButton(closeButton_, 272, kButtonsTop, L"Close");
    // Handlers and buttons are paired by position.
    BindButtons({restoreButton_.Parts(), closeButton_.Parts()},
                {[this](wingui::Control&) { OnRestoreButton(); }, [this](wingui::Control&) { Close(); }});
    CutOutline();

    // The list of backups is where the focus starts: choosing one is the first step.
    SetFocusStops({WindowStop(backups_.Handle(), wingui::AccessibleRole::List, L"Backups"),
                   WindowStop(values_.Handle(), wingui::AccessibleRole::TextBox, L"Values"),
                   WindowStop(report_.Handle(), wingui::AccessibleRole::TextBox, L"Result"),
                   LinkStop(logsLink_), LinkStop(newestLogLink_), ButtonStop(restoreButton_),
                   ButtonStop(closeButton_)},
                  0);
    // Comes last because it writes into the three boxes created above.
    LoadBackups();
}

// Destroyed here, before the member controls that belong to the window go.
RestoreWindow::~RestoreWindow() { DestroyHandle(); }

SkinnedWindow::NamedLabels RestoreWindow::Labels() {
    return {{"ActionLabel", &actionLabel_},     {"BackupsCaption", &backupsCaption_},
            {"ValuesCaption", &valuesCaption_}, {"LogsLink", &logsLink_},
            {"NewestLogLink", &newestLogLink_}, {"RestoreButton", &restoreButton_.caption},
            {"CloseButton", &closeButton_.caption}};
}

void RestoreWindow::AddLabels() {
    // The rows hold references, so the loop sets up the member labels themselves and not copies.
    const struct {
        wingui::Label& label;
        int top;
        const wchar_t* text;
    } rows[] = {
        {backupsCaption_, kBackupsTop - 18, L"Backups of removed registry values, newest first:"},
        {valuesCaption_, kValuesTop - 18, L"Values in the selected backup:"},
    };
    for (const auto& row : rows) {
        row.label.SetBounds(kLeft, row.top, kWidth, 14);
        row.label.Font = SkinFont(11, true);
        row.label.VerticalCentre = true;
        row.label.SetCaption(row.text);
        AddControl(row.label);
    }
}

void RestoreWindow::AddLinks() {
    const struct {
        wingui::Label& link;
        int left;
        const wchar_t* text;
        void (RestoreWindow::*click)();
    } rows[] = {
        {logsLink_, kLeft + 10, L"Open cleaning logs", &RestoreWindow::OnOpenLogs},
        {newestLogLink_, kLeft + 250, L"Open the newest log", &RestoreWindow::OnOpenNewestLog},
    };
    for (const auto& row : rows) {
        // The size is given as 0 by 0 because automatic sizing, switched on below, takes it from
        // the caption.
        row.link.SetBounds(row.left, kLinksTop, 0, 0);
        row.link.Font = LinkFont();
        row.link.Cursor = wingui::CursorShape::Hand;
        row.link.VerticalCentre = true;
        row.link.SetAutoSize(true);
        row.link.SetCaption(row.text);
        // Copied so that the handler carries the pointer itself; rows is gone by the time a link
        // is clicked.
        auto click = row.click;
        row.link.OnClick = [this, click](wingui::Control&) { (this->*click)(); };
        AddControl(row.link);
    }
}

void RestoreWindow::LoadBackups() {
    list_ = calls_.ListBackups ? calls_.ListBackups() : std::vector<RegBackup>{};
    std::vector<std::wstring> lines;
    // An unreadable backup gets a line too. Leaving it out would shift the lines after it against
    // list_.
    for (const RegBackup& backup : list_)
        lines.push_back(BackupListLine(backup.Stamp, backup.Values ? std::optional<size_t>(backup.Values->size())
                                                                   : std::nullopt));
    backups_.SetLines(lines);
    if (list_.empty()) {
        values_.SetLines({});
        ShowReport({L"There are no backups of removed registry values yet.",
                    L"A backup is made each time Vesperlock removes registry values."});
        return;
    }
    // Starts on the first backup, so the values box is filled as soon as the window opens.
    SelectBackup(0);
    ShowReport({L"Select a backup, then press Restore to put back its values that are missing now.",
                L"Values that exist again are never overwritten."});
}

void RestoreWindow::SelectBackup(int index) {
    // A Win32 list box sends no change notice for a selection made by code, so the values are
    // refreshed here directly; the user's own choices come through OnCommand.
    backups_.Select(index);
    ShowSelectedValues();
}

void RestoreWindow::ShowSelectedValues() {
    const int index = backups_.Selected();
    std::vector<std::wstring> lines;
    // With no valid selection, lines stays empty and the values box is cleared.
    if (index >= 0 && index < static_cast<int>(list_.size())) {
        const RegBackup& backup = list_[index];
        // Values without content means the backup could not be read, and Why says the reason. A
        // backup that was read but holds nothing leaves the box empty.
        if (!backup.Values) {
            lines.push_back(L"This backup cannot be read, so nothing can be restored from it:");
            lines.push_back(L"    " + backup.Why + L".");
        }
        else
            for (const BackupValue& value : *backup.Values) lines.push_back(BackupValueLine(value));
    }
    values_.SetLines(ListOf(lines));
}

void RestoreWindow::ShowReport(const std::vector<std::wstring>& lines) { report_.SetLines(ListOf(lines)); }

// Each check that fails reports its reason and ends the attempt, before the question is asked or
// the registry touched.
void RestoreWindow::OnRestoreButton() {
    const int index = backups_.Selected();
    if (index < 0 || index >= static_cast<int>(list_.size())) {
        ShowReport({list_.empty() ? L"There is no backup to restore." : L"Select a backup first."});
        return;
    }
    // This refers into list_, which must not be reloaded while the question is open or the restore
    // runs.
    const RegBackup& backup = list_[index];
    if (!backup.Values) {
        ShowReport({L"This backup cannot be read, so nothing was restored:", L"    " + backup.Why + L"."});
        return;
    }
    if (backup.Values->empty()) {
        ShowReport({L"This backup holds no values."});
        return;
    }
    // A missing Ask counts as a refusal, and a refusal leaves the report as it was. The question
    // comes before the lock, so a window left waiting for an answer does not hold up a cleaning.
    if (!calls_.Ask || !calls_.Ask(Handle(), RestoreQuestion(backup.Values->size(), backup.Stamp))) return;
    // Never beside a pass of a cleaner window or an unattended run: both read and change the registry.
    NamedLock pass(external::kPassMutexName, 0);
    // The lock is a local, so it covers the restore, the additions to the keep list and the
    // report.
    if (!pass.Held()) {
        ShowReport({L"A cleaning is running. Nothing was restored; try again when it has finished."});
        return;
    }
    // Restore is called without a test and must be set, unlike Ask and Keep.
    const RestoreResult result = calls_.Restore(*backup.Values);
    // A restored value stays: no later cleaning takes it again.
    bool kept = true;
    // Keep stands before kept in the condition, so one failure does not stop the remaining
    // entries: if the first of three fails, the other two are still added and kept ends as false.
    // Without entries kept stays true, which does no harm, as the report then says that nothing
    // was restored.
    for (const KeepEntry& entry : KeepEntriesAfterRestore(result.Values))
        kept = calls_.Keep && calls_.Keep(entry) && kept;
    ShowReport(RestoreReportLines(result.Values, result.Import, kept));
}

void RestoreWindow::OnOpenLogs() {
    if (calls_.LogDir.empty() || !DirectoryExists(calls_.LogDir)) {
        ShowReport({L"There are no cleaning logs yet."});
        return;
    }
    Open(calls_.LogDir);
}

void RestoreWindow::OnOpenNewestLog() {
    // Looked up at each click, so a log written since the window opened is found. An empty or
    // missing result gives the same message as a missing folder.
    const std::wstring newest = NewestLogIn(calls_.LogDir);
    if (newest.empty()) {
        ShowReport({L"There are no cleaning logs yet."});
        return;
    }
    Open(newest);
}

void RestoreWindow::Open(const std::wstring& place) {
    // Without a ShellExecute call the links do nothing. Otherwise its result goes to
    // DebugLogShellExecute, and the report box is left unchanged.
    if (!calls_.Shell.ShellExecute) return;
    win32::DebugLogShellExecute(
        place, calls_.Shell.ShellExecute(Handle(), L"open", place.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

bool RestoreWindow::OnCommand(UINT code, HWND control) {
    // False reports other notifications as not handled.
    if (!backups_.IsSelectionChange(code, control)) return false;
    ShowSelectedValues();
    return true;
}

bool RestoreWindow::DialogKey(WPARAM key, bool repeat) {
    if (key != VK_ESCAPE && key != VK_RETURN) return SkinnedWindow::DialogKey(key, repeat);
    // A held Enter counts once, so its repeats cannot ask the question again.
    if (repeat) return true;
    if (key == VK_ESCAPE) {
        Close();
        return true;
    }
    // A focused link or button is pressed; in a list or text box Enter means "Restore".
    if (!PressFocused()) OnRestoreButton();
    return true;
}

HBRUSH RestoreWindow::OnControlColor(HDC dc, HWND control) {
    if (control != values_.Handle() && control != report_.Handle()) return SkinnedWindow::OnControlColor(dc, control);
    // A read-only box keeps the white of a text box, not the grey of a label.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The colour behind the text must match the brush returned below, or the text would stand on
    // strips of another colour.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // This brush belongs to the system, so nobody here has to delete it.
    return GetSysColorBrush(COLOR_WINDOW);
}

void ShowRestore(const Locations& where) {
    wingui::Window::ShowModalThenRelease(std::make_unique<RestoreWindow>(SystemRestoreCalls(where)));
}
