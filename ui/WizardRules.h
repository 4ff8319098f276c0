// The setup wizard's rules that need no window: the category boxes and the
// mask they stand for, the moves between the three pages, what page 3's
// "Apply" does to the autostart entry and what an "Apply" tells.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Settings.h"

namespace wizard {

// Box k - 1 is category k's box on page 2; true means ticked.
using Boxes = std::array<bool, kCategoryCount>;

// Box k is ticked only when category k's mask character is '1'; a mask too
// short to hold it leaves the box cleared.
Boxes BoxesFromMask(std::wstring_view mask);
// One character per mask position: '1' where the category's box is ticked,
// '0' where it is cleared.
std::wstring MaskFromBoxes(const Boxes& boxes);

enum class Page { Welcome = 1, Categories = 2, Startup = 3 };
enum class Move {
    Next,     // page 1's "Next" button
    Forward,  // page 2's next arrow
    Back,     // the back arrow of pages 2 and 3
};

// What a move does: the page brought to the front, and what is done before.
struct Step {
    Page to;
    bool reloadBoxes;    // page 2's boxes are set from the in-memory mask
    bool presetStartup;  // "Start with Windows" is set from the autostart flag
    bool operator==(const Step&) const = default;
};

// The step for a move from a page; none where the page offers no such move.
std::optional<Step> Navigate(Page from, Move move);

// Page 3's "Apply" and the autostart entry.
enum class AutostartChange { Write, Remove, Keep };
// A ticked box writes the entry every time (an entry that named another path
// is corrected); a cleared one removes it only when it exists.
AutostartChange AutostartFor(bool ticked, bool entryExists);

// What an "Apply" tells once it has saved: "The options could not be saved."
// whenever a write failed; otherwise "Options are saved!" when the page
// reports its saving (page 2 always, page 3 when the start-up choice was
// touched), else nothing.
std::optional<std::wstring> SavingMessage(bool saved, bool reported);

}  // namespace wizard
