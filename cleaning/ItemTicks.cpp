/*
 * Records the unticked items as flags by index, so an index past the end of the flags counts as
 * ticked. Set is the step that keeps flags and count in agreement, and Keep adds a lock that Set
 * respects.
 */
#include "cleaning/ItemTicks.h"

#include <optional>
#include <string>

#include "cleaning/FoundFiles.h"
#include "cleaning/KeepList.h"

void ItemTicks::Set(int index, bool ticked) {
    if (index < 0) return;
    const size_t at = static_cast<size_t>(index);
    changed_ = true;
    if (ticked && at < kept_.size() && kept_[at]) return;
    if (at >= unticked_.size()) {
        if (ticked) return;  // beyond the list every item is ticked already
        // Unticking item 5 of an empty list makes six flags, with only the last set.
        unticked_.resize(at + 1, false);
    }
    // Without this, unticking an item twice would count it twice.
    if (unticked_[at] == !ticked) return;
    unticked_[at] = !ticked;
    untickedCount_ += ticked ? -1 : 1;
}

void ItemTicks::SetAll(int count, bool ticked) {
    changed_ = true;
    unticked_.clear();
    untickedCount_ = 0;
    if (ticked || count <= 0) {
        // What the keep list keeps stays unticked.
        for (size_t at = 0; at < kept_.size(); ++at)
            if (kept_[at]) Set(static_cast<int>(at), false);
        return;
    }
    unticked_.assign(static_cast<size_t>(count), true);
    untickedCount_ = count;
}

void ItemTicks::Keep(int index) {
    if (index < 0) return;
    const size_t at = static_cast<size_t>(index);
    if (at >= kept_.size()) kept_.resize(at + 1, false);
    kept_[at] = true;
    // Unticking passes the kept check in Set, which refuses only ticking.
    Set(index, false);
}

void KeepWhatTheListKeeps(const FoundFiles& files, const KeepList& keep, ItemTicks& ticks) {
    if (keep.Empty()) return;
    // A folder's files follow each other: the list is asked once per run of them.
    std::optional<uint32_t> folder;
    KeptInFolder inFolder;
    std::wstring name;
    for (int i = 0; i < files.Count(); ++i) {
        const uint32_t here = files.FolderOf(i);
        // The empty optional equals no folder number, so the first file always triggers a lookup.
        if (here != folder) {
            folder = here;
            inFolder = keep.ForFolder(files.FolderPath(here));
        }
        files.BuildName(i, name);
        if (inFolder.Keeps(name)) ticks.Keep(i);
    }
}
