// What an analysis found: the found files of each file category and the
// stale registry values. Owned by the cleaner (the window, or the unattended
// run), UI-thread only.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "cleaning/Categories.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/ItemTicks.h"
#include "cleaning/locations/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/registry/StaleValues.h"

class FoundItems {
public:
    // fixedDrives: reads the upper-case letters of the fixed drives, for the
    // stale-value tests of each analysis.
    FoundItems(const Locations& where, PassControl& pass, FixedDriveSource fixedDrives)
        : Registry(where, pass, std::move(fixedDrives)) {}

    // The found list of a file category; null for the registry and any other
    // number.
    FoundFiles* FilesOf(int category);
    const FoundFiles* FilesOf(int category) const;
    // How many items the analysis found in a category; 0 for any other
    // number.
    int CountOf(int category) const;
    // The sizes of a file category's found files together; 0 for any other
    // number.
    std::uint64_t BytesOf(int category) const;
    // How many items of a category the keep list kept out of the analysis.
    int KeptCountOf(int category) const;
    // The files left because they changed lately (FoundFiles::RecentCount).
    int RecentCountOf(int category) const;
    // The user's ticks of a category's found items (Details), by the index in
    // its found list; any other number has an empty set of its own.
    ItemTicks& TicksOf(int category);
    const ItemTicks& TicksOf(int category) const;
    // Ticked and total items of a category, and the ticked files' sizes.
    CategorySelection SelectionOf(int category) const;
    // Empties the file lists, then the stale values; every item ticked again.
    void Clear();

    StaleValues Registry;  // the registry category's

private:
    // Index category - 1; the registry category's list stays empty.
    std::array<FoundFiles, kCategoryCount> files_;
    // Index category - 1, the registry's too; the last one for any other number.
    std::array<ItemTicks, kCategoryCount + 1> ticks_;
};
