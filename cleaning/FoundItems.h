// State of the cleaner window that the engine fills and reads: the found
// lists of the seven categories, the registry script and the fixed drives.
#pragma once

#include <memory>
#include <string>

#include "cleaning/FoundFiles.h"
#include "base/StringList.h"

extern std::unique_ptr<FoundFiles> FoundTemp;       // category 1
extern std::unique_ptr<FoundFiles> FoundIE;         // category 2
extern std::unique_ptr<FoundFiles> FoundFirefox;    // category 3
extern std::unique_ptr<FoundFiles> FoundChrome;     // category 4
extern std::unique_ptr<FoundFiles> FoundEdge;       // category 5
extern std::unique_ptr<FoundFiles> FoundRecent;     // category 6
extern std::unique_ptr<base::StringList> FoundRegValues;  // category 7: description lines
extern std::unique_ptr<base::StringList> RegScript;       // category 7: lines of the registry script

// Upper-case letters of the fixed drives, filled when the cleaner window is created.
extern std::wstring FixedDrives;

// Creates the eight lists, empty, in their order (the cleaner window does this
// when it is created).
void CreateFoundLists();

// Found list of a file category (1 to 6); null for any other number.
FoundFiles* FoundListOf(int category);
// The location list (cleaning/SystemLocations.h) of a file category 1 to 5; null for any
// other number.
base::StringList* LocationListOf(int category);

// How many items the analysis found in a category (1 to 7); 0 for any other number.
int FoundCountOf(int category);
