// The hidden main window: start-up sequence, close message, tray icon and
// its menu.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/vcl/Form.h"
#include "ui/vcl/Handles.h"
#include "ui/vcl/PopupMenu.h"
#include "ui/vcl/TrayIcon.h"

class TForm2a;

extern std::wstring CmdSwitch;
extern UINT CloseMessageId;
extern bool AboutOpen;
extern bool WizardOpen;

// Removes the autostart entry and asks a running copy to exit.
void UninstallCleanup();

class TForm1 : public vcl::TForm {
public:
    // Builds the components, runs CreateForm, then creates the system window
    // that other copies look for.
    TForm1();
    ~TForm1() override;

    void CreateForm();
    void DestroyForm();
    void EventsMessage(MSG& msg, bool& handled);

    // A close request; it ends the program once the start-up has finished.
    void Close();

    void TrayIconClick();
    void PopupMenuItem1Click();  // About
    void PopupMenuItem2Click();  // Help
    void PopupMenuItem3Click();  // Wizard
    void PopupMenuItem5Click();  // Clean
    void PopupMenuItem7Click();  // Shutdown
    void PopupMenuItem9Click();  // Close

    std::unique_ptr<vcl::TTrayIcon> TrayIcon;
    vcl::TPopupMenu PopupMenu1;

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void BuildPopupMenu();
    void OpenPopupMenu(POINT at);
    void ShowCleaner(unsigned char mode);
    void ShowCleanedNotice(const std::wstring& notice, const std::wstring& logPath);
    void OpenLastLog();
    bool CleanerVisible() const;

    vcl::IconHandle icon_;
    std::unique_ptr<TForm2a> cleaner_;
    bool started_ = false;
    std::wstring lastLog_;  // the log the balloon notice opens
};

extern TForm1* Form1;
