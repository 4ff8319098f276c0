/*
 * Builds a fresh system menu from the items at each opening, waits for the choice and then runs
 * its handler.
 */
#include "wingui/PopupMenu.h"

#include "win32/Handles.h"

namespace wingui {

namespace {
bool Available(const PopupMenu::Item& item) { return !item.available || item.available(); }
}  // namespace

void PopupMenu::Popup(HWND owner, POINT at) {
    win32::MenuHandle menu(CreatePopupMenu());
    if (!menu) return;
    // An item's command is its index plus 1, because 0 means nothing was chosen: the item at index
    // 2 gets command 3.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].caption.empty())
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu.get(), MF_STRING | (Available(items_[i]) ? 0 : MF_GRAYED), i + 1,
                        items_[i].caption.c_str());
    }
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                        at.x, at.y, 0, owner, nullptr));
    // The menu needs this to close properly when the user clicks elsewhere.
    PostMessageW(owner, WM_NULL, 0, 0);
    // An item may have no handler, and calling an empty std::function would throw.
    if (chosen >= 1 && chosen <= items_.size() && items_[chosen - 1].onClick) items_[chosen - 1].onClick();
}

}  // namespace wingui
