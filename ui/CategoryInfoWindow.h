// The category information window: title, explanation and a link to the
// place where the category's items live. Also the walk of the registry
// editor to a key.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

#include "cleaning/Locations.h"
#include "ui/skin/SkinnedWindow.h"

class CategoryInfoWindow : public OneButtonWindow {
public:
    // where: the locations the link of a file category opens.
    explicit CategoryInfoWindow(const Locations& where);
    ~CategoryInfoWindow() override;

    // The category shown, 1 to 7; 0 until the opener sets it.
    std::uint8_t Category = 0;

    wingui::Label InfoLabel;
    wingui::Label LinkLabel;

    void LinkLabelClick(wingui::Control& sender);

private:
    const Locations& where_;
};

// Opens an information window for category 1 to 7 with the given title,
// shows it modally and releases it. The link of a file category opens its
// first location (or the Recent folder).
void ShowCategoryInfo(int category, const std::wstring& title, const Locations& where);

// Brings up the registry editor, starting it when none runs, and walks its
// key tree to the key by key strokes. The path begins with the root key's name.
void OpenRegeditAt(const std::wstring& keyPath);

// The shell requests of the window, reached through this table so that tests
// can watch them without opening anything.
struct ShellCalls {
    decltype(&::ShellExecuteW) ShellExecute;
    decltype(&::ShellExecuteExW) ShellExecuteEx;
    void (*OpenRegeditAt)(const std::wstring& keyPath);
};
ShellCalls SystemShellCalls();
extern ShellCalls ShellApi;
