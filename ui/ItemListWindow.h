// The item-list window: the found items of one category in a read-only box.
#pragma once

#include "ui/skin/SkinnedWindow.h"
#include "wingui/ReadOnlyTextBox.h"
#include "base/StringList.h"

class ItemListWindow : public OneButtonWindow {
public:
    ItemListWindow();
    ~ItemListWindow() override;

    // Adds the items below those shown, one a line.
    void AddItems(const base::StringList& items);
    const wingui::ReadOnlyTextBox& List() const { return list_; }

protected:
    // A read-only box keeps the white of a text box, not the grey of a label.
    HBRUSH OnControlColor(HDC dc, HWND control) override;

private:
    wingui::ReadOnlyTextBox list_;
};

// Opens an item-list window with the items, one a line from the first,
// shows it modally and releases it.
void ShowItemList(const base::StringList& items);
