/*
 * Turns a category number into the list, registry values or ticks that belong to it, and combines
 * them into counts and sizes. File categories go through FilesOf, whose null result becomes zero;
 * the registry category is answered by Registry. Ticks are matched to items by index alone, so
 * lists and ticks must be cleared together.
 */
#include "cleaning/FoundItems.h"

FoundFiles* FoundItems::FilesOf(int category) {
    return categories::HoldsFiles(category) ? &files_[static_cast<size_t>(category - 1)] : nullptr;
}

const FoundFiles* FoundItems::FilesOf(int category) const {
    return const_cast<FoundItems*>(this)->FilesOf(category);
}

int FoundItems::CountOf(int category) const {
    if (category == kRegistryCategory) return Registry.Count();
    const FoundFiles* found = FilesOf(category);
    return found ? found->Count() : 0;
}

std::uint64_t FoundItems::BytesOf(int category) const {
    const FoundFiles* found = FilesOf(category);
    return found ? found->TotalSize() : 0;
}

int FoundItems::KeptCountOf(int category) const {
    if (category == kRegistryCategory) return Registry.KeptCount();
    const FoundFiles* found = FilesOf(category);
    return found ? found->KeptCount() : 0;
}

int FoundItems::RecentCountOf(int category) const {
    const FoundFiles* found = FilesOf(category);
    return found ? found->RecentCount() : 0;
}

// Numbers out of range share the extra last slot, so the reference is valid for any category.
ItemTicks& FoundItems::TicksOf(int category) {
    const bool known = category >= 1 && category <= kCategoryCount;
    return ticks_[known ? static_cast<size_t>(category - 1) : kCategoryCount];
}

const ItemTicks& FoundItems::TicksOf(int category) const { return const_cast<FoundItems*>(this)->TicksOf(category); }

// TickedBytes stays empty without a file list. The files are walked only if something is unticked:
// sizes 10, 20 and 30 with the second unticked give 60 - 20 = 40, and 2 ticked of 3.
CategorySelection FoundItems::SelectionOf(int category) const {
    CategorySelection selection;
    selection.Total = CountOf(category);
    const ItemTicks& ticks = TicksOf(category);
    selection.Ticked = ticks.TickedCount(selection.Total);
    const FoundFiles* found = FilesOf(category);
    if (!found) return selection;
    std::uint64_t bytes = found->TotalSize();
    if (ticks.UntickedCount() > 0)
        for (int i = 0; i < found->Count(); ++i)
            if (!ticks.Ticked(i)) bytes -= found->Size(i);
    selection.TickedBytes = bytes;
    return selection;
}

void FoundItems::Clear() {
    for (FoundFiles& files : files_) files.Clear();
    Registry.Reset();
    for (ItemTicks& ticks : ticks_) ticks.Reset();
}
