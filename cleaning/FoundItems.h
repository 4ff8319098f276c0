// What an analysis found: the found files of each file category and the
// stale registry values. Owned by the cleaner (the window, or the unattended
// run), UI-thread only.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "cleaning/Categories.h"
#include "cleaning/FoundFiles.h"
#include "cleaning/Locations.h"
#include "cleaning/PassControl.h"
#include "cleaning/StaleValues.h"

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
    // Empties the file lists, then the stale values.
    void Clear();

    StaleValues Registry;  // the registry category's

private:
    // Index category - 1; the registry category's list stays empty.
    std::array<FoundFiles, kCategoryCount> files_;
};
