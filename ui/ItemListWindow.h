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

class ItemListWindow : public OneButtonWindow, private wingui::TickListModel {
public:
    // cleanedPlaces: every folder a file category cleans; a folder at or
    // above one of them is never offered to be kept, as keeping it would
    // keep all that a category cleans there.
    explicit ItemListWindow(ItemListSource& items, KeepCalls keep = SystemKeepCalls(),
                            std::vector<std::wstring> cleanedPlaces = {});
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

protected:
    // Space on the list flips the ticks of the selected lines; Esc and Enter
    // close the window.
    bool DialogKey(WPARAM key, bool repeat) override;
    bool OnNotify(const NMHDR& header, LRESULT& result) override;
    // Right click, the Apps key, Shift+F10 on the list.
    bool OnContextMenu(HWND over, std::optional<wingui::Point> screen) override;

private:
    // Saves the entry of the line and unticks every line it keeps.
    void AlwaysKeep(int line, KeepKind kind);

    // The list's lines and ticks, from the source.
    int Count() const override { return items_.Count(); }
    void Line(int index, std::wstring& text) const override { items_.Line(index, text); }
    void Note(int index, std::wstring& text) const override;
    bool Ticked(int index) const override { return items_.Ticks().Ticked(index); }
    void SetTicked(int index, bool ticked) override { items_.Ticks().Set(index, ticked); }
    void SetAllTicked(bool ticked) override { items_.Ticks().SetAll(items_.Count(), ticked); }
    // A line put on the keep list reads "kept", in grey, apart from one only
    // unticked for this removal.
    bool Dimmed(int index) const override { return items_.Ticks().Kept(index); }

    ItemListSource& items_;
    KeepCalls keep_;
    std::vector<std::wstring> cleanedPlaces_;
    wingui::TickList list_;
};
