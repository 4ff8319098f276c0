// Where the category rows lie, one per category in category order: the rows
// of the cleaner window and the boxes of the wizard's page 2. The end-to-end
// scripts click and look at them by these numbers (tests/e2e/categories.sh,
// kept in step by a native test).
#pragma once

namespace category_rows {

inline constexpr int kCleanerTop = 64;  // client y of the first row
inline constexpr int kCleanerHeight = 24;
// Client x of the rows' "Details" links, close to the window's right edge:
// the counts before them have room for a million files with their size in a
// face as wide as DejaVu Sans.
inline constexpr int kCleanerLinkLeft = 438;
inline constexpr int kWizardTop = 48;  // page y of the first box
inline constexpr int kWizardHeight = 24;

constexpr int CleanerRowTop(int category) { return kCleanerTop + kCleanerHeight * (category - 1); }
constexpr int WizardBoxTop(int category) { return kWizardTop + kWizardHeight * (category - 1); }

}  // namespace category_rows
