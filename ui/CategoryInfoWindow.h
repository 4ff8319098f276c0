// The category information window: title, explanation and a link to the
// place where the category's items live. Also the walk of the registry
// editor to a key.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "cleaning/locations/Locations.h"
#include "ui/ShellCalls.h"
#include "ui/skin/SkinnedWindow.h"

class CategoryInfoWindow : public OneButtonWindow {
public:
    // where: the locations the link of a file category opens.
    explicit CategoryInfoWindow(const Locations& where, ShellCalls shell = SystemShellCalls());
    ~CategoryInfoWindow() override;

    // Shows the category under the title: its explanation, its link and
    // what the link opens (cleaning/Categories.h says what).
    void SetCategory(int category, const std::wstring& title);

    // Every label with its name, the button's caption included.
    NamedLabels Labels();

private:
    // Opens what the category's link opens; nothing before a category is set.
    void OnLinkClick();
    void SetLinkText(const std::wstring& text);
    // The registry category's second link, to the Restore window; hidden for the others.
    void ShowRestoreLink(bool shown);
    void Open(const std::wstring& place);  // a folder or an address, through the shell

    const Locations& where_;
    ShellCalls shell_;
    std::uint8_t category_ = 0;  // the category shown; 0 until the opener sets it
    wingui::Label infoLabel_;
    wingui::Label linkLabel_;
    wingui::Label restoreLink_;
};

// Opens an information window for the category with the given title,
// shows it modally and releases it.
void ShowCategoryInfo(int category, const std::wstring& title, const Locations& where);
