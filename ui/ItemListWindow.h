// The item-list window ("Details"): the found items of one category, a line
// each with its tick and, for files, the size at its end. The user unticks
// what a removal is to leave, and puts an item or its folder on the keep list
// from the line's context menu.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cleaning/KeepList.h"
#include "ui/DetailsSize.h"
#include "ui/ItemListSource.h"
#include "ui/skin/SkinnedWindow.h"
#include "wingui/PopupMenu.h"
#include "wingui/TickList.h"

// How a keep entry is saved, and how short names are expanded for matching
// it; the system's by default, a test's fakes otherwise.
struct KeepCalls {
    std::function<bool(const KeepEntry&)> add;
    LongPathExpander expand;
};
KeepCalls SystemKeepCalls();

// Where the window's size is kept between showings: the settings value by
// default; a test's own or none otherwise.
struct DetailsSizeStore {
    std::function<std::wstring()> read;
    std::function<bool(const std::wstring&)> save;
};
DetailsSizeStore SystemDetailsSizeStore();

class ItemListWindow : public OneButtonWindow, private wingui::TickListModel {
public:
    // cleanedPlaces: every folder a file category cleans; a folder at or
    // above one of them is never offered to be kept, as keeping it would
    // keep all that a category cleans there.
    // The window opens at the size it had when it last closed (sizeStore),
    // maximised if it was, within the work area of its screen.
    explicit ItemListWindow(ItemListSource& items, KeepCalls keep = SystemKeepCalls(),
                            std::vector<std::wstring> cleanedPlaces = {},
                            DetailsSizeStore sizeStore = SystemDetailsSizeStore());
    ~ItemListWindow() override;

    // Names the category in the caption and on the title band: "Details -
    // Files in temporary folders".
    void NameCategory(const std::wstring& caption);

    const wingui::TickList& List() const { return list_; }
    wingui::TickList& List() { return list_; }
    // The context menu of a line: "Always keep this file" and, unless that
    // would keep a whole cleaned place, "Always keep folder "<its name>""
    // for files; "Always keep this value" for registry values.
    wingui::PopupMenu MenuFor(int line);

    // The size it keeps when it closes: the restored one, and whether it is
    // maximised.
    DetailsSize SizeToKeep() const { return size_; }

protected:
    // Space on the list flips the ticks of the selected lines; Esc and Enter
    // close the window.
    bool DialogKey(WPARAM key, bool repeat) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    // Right click, the Apps key, Shift+F10 on the list.
    bool OnContextMenu(HWND over, std::optional<wingui::Point> screen) override;
    // The edges size the window; a double click on the title band maximises
    // it or puts it back.
    LRESULT OnNcHitTest(wingui::Point screen) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int ShowCommand() const override { return size_.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL; }

private:
    // Opens at the kept size, centred on the work area.
    void RestoreSize();
    // The list, the button and the skin follow the window's size.
    void Layout(int width, int height);
    // Saves the entry of the item and unticks every line it keeps.
    void AlwaysKeep(int item, KeepKind kind);

    // The item shown on a line of the list.
    int ItemOn(int line) const { return order_[static_cast<size_t>(line)]; }

    // The list's lines and ticks, from the source, in the shown order.
    int Count() const override { return static_cast<int>(order_.size()); }
    void Line(int line, std::wstring& text) const override { items_.Line(ItemOn(line), text); }
    void Note(int line, std::wstring& text) const override;
    bool Ticked(int line) const override { return items_.Ticks().Ticked(ItemOn(line)); }
    void SetTicked(int line, bool ticked) override { items_.Ticks().Set(ItemOn(line), ticked); }
    void SetAllTicked(bool ticked) override { items_.Ticks().SetAll(items_.Count(), ticked); }
    // A line put on the keep list reads "kept", in grey, apart from one only
    // unticked for this removal.
    bool Dimmed(int line) const override { return items_.Ticks().Kept(ItemOn(line)); }

    ItemListSource& items_;
    std::vector<int> order_;  // the item of each line
    KeepCalls keep_;
    std::vector<std::wstring> cleanedPlaces_;
    DetailsSizeStore sizeStore_;
    DetailsSize size_;       // now
    DetailsSize keptSize_;   // as read when the window opened
    bool laidOut_ = false;   // the controls exist: sizes are followed from then on
    wingui::TickList list_;
};
