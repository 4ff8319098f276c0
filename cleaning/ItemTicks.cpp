#include "cleaning/ItemTicks.h"

void ItemTicks::Set(int index, bool ticked) {
    if (index < 0) return;
    const size_t at = static_cast<size_t>(index);
    changed_ = true;
    if (at >= unticked_.size()) {
        if (ticked) return;  // beyond the list every item is ticked already
        unticked_.resize(at + 1, false);
    }
    if (unticked_[at] == !ticked) return;
    unticked_[at] = !ticked;
    untickedCount_ += ticked ? -1 : 1;
}

void ItemTicks::SetAll(int count, bool ticked) {
    changed_ = true;
    unticked_.clear();
    untickedCount_ = 0;
    if (ticked || count <= 0) return;
    unticked_.assign(static_cast<size_t>(count), true);
    untickedCount_ = count;
}
