// Where the registry category keeps its files: the script a removal pass
// writes into the temporary folder for the system's importer.
#pragma once

#include <string>

#include "cleaning/locations/Locations.h"

// Full path of the registry script that a removal pass leaves behind; empty
// when the temporary folder is unknown.
std::wstring RegScriptPath(const Locations& where);
// Deletes a leftover registry script, ignoring failure.
void DeleteLeftoverRegScript(const Locations& where);
