// Which found items of one category the user left ticked in Details. All are
// ticked after an analysis; the unticking holds for that analysis only.
// Pure, UI-thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class ItemTicks {
public:
    // All ticked again, for a new analysis.
    void Reset() {
        unticked_.clear();
        kept_.clear();
        untickedCount_ = 0;
        changed_ = false;
    }
    bool Ticked(int index) const {
        return index < 0 || static_cast<size_t>(index) >= unticked_.size() || !unticked_[static_cast<size_t>(index)];
    }
    void Set(int index, bool ticked);
    // Every one of count items ticked or unticked.
    void SetAll(int count, bool ticked);
    // Unticks an item the user just put on the keep list: no tick of this
    // analysis (Set, SetAll) brings it back, so no removal takes it.
    void Keep(int index);
    // Put on the keep list by Keep.
    bool Kept(int index) const {
        return index >= 0 && static_cast<size_t>(index) < kept_.size() && kept_[static_cast<size_t>(index)];
    }
    int UntickedCount() const { return untickedCount_; }
    // Of a list of count items.
    int TickedCount(int count) const { return count - untickedCount_; }
    // The user changed a tick since the analysis.
    bool Changed() const { return changed_; }

private:
    std::vector<bool> unticked_;
    std::vector<bool> kept_;  // by Keep, unticked for good
    int untickedCount_ = 0;
    bool changed_ = false;
};

class FoundFiles;
class KeepList;

// Keeps (ItemTicks::Keep) every found file the keep list keeps: the list may
// have gained entries since the analysis that found them.
void KeepWhatTheListKeeps(const FoundFiles& files, const KeepList& keep, ItemTicks& ticks);

// What the user left ticked of one category's found items, for its row.
struct CategorySelection {
    int Ticked = 0;
    int Total = 0;
    std::optional<std::uint64_t> TickedBytes;  // file categories only
};
