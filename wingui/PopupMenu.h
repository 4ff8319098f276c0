// A popup menu of text items and separators, opened at a screen point.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wingui {

class PopupMenu {
public:
    struct Item {
        std::wstring caption;  // empty: a separator
        std::function<void()> onClick;
        // Asked as the menu opens: false shows the item greyed out, and it
        // cannot be chosen. None: always available.
        std::function<bool()> available;
    };

    void Add(std::wstring caption, std::function<void()> onClick, std::function<bool()> available = nullptr) {
        items_.push_back({std::move(caption), std::move(onClick), std::move(available)});
    }
    void AddSeparator() { items_.push_back({}); }
    const std::vector<Item>& Items() const { return items_; }

    // Shows the menu at the point, owned by the window, and runs the handler
    // of the chosen item after the menu has closed.
    void Popup(HWND owner, POINT at);

private:
    std::vector<Item> items_;
};

}  // namespace wingui
