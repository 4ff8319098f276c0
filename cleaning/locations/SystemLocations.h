// The locations of this machine as the system gives them, and the routines
// that need the system to answer for a location.
#pragma once

#include <string>

#include "cleaning/locations/Locations.h"

// The program's folders and the cleaning locations of this machine.
Locations DiscoverLocations();
// The same, with every long form asked of the system each time it is needed
// (DiscoverLocations asks once per path): what the remembering one must equal.
Locations DiscoverLocationsLookingAfresh();

// The rules, as they stand now, that decide whether a location may still be
// cleaned: a folder can become a link, or a user folder move, after discovery.
LocationRules CurrentLocationRules(const Locations& where);

// The system's major version number; 7 when it cannot be read.
int ReadWinMajorVersion();

// Expands environment variables; on a 32-bit process on 64-bit Windows, the
// Program Files markers name the native folders instead.
std::wstring ExpandPathVars(const std::wstring& text, const Locations& where);

// Upper-case letters of the fixed drives, A to Z.
std::wstring DiscoverFixedDrives();
